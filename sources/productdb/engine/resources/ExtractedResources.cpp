#include "productdb/engine/resources/ExtractedResources.h"

#include "libs/qvlibs/gp/files/FileManager.h"
#include "libs/qvlibs/gp/storage/FileContainerStorage.h"
#include "libs/qvlibs/gp/storage/Stream.h"
#include "libs/qvlibs/gp/text/StringUtil.h"
#include "platform/files/Files.h"
#include "productdb/database/cache/ResourceLevels.h"
#include "productdb/engine/resources/ResourceTree.h"

#include <string_view>
#include <vector>

namespace QV::FY3 {

using FileResourceUtilities::makeFolder;
using GP::FileName;

namespace {

constexpr std::string_view kEntryPrefix = ".PAResources";

bool isResourceEntry(std::string const& name)
{
    return GP::StringUtil::countMatchingCharacters(name, kEntryPrefix, 0, true) == kEntryPrefix.size();
}

/// Stops at the first header that cannot be read, and keeps what came before it.
std::vector<std::string> listResourceEntries(FileName const& container)
{
    GP::FileContainerStorage storage;
    if (!storage.open(container, GP::eAccessRead)) {
        return {};
    }

    std::vector<std::string> names;
    auto const& parser = storage.getParser();
    GP::Stream stream(&storage);
    for (auto const& table : storage.getAvailableContentTocs()) {
        if (!stream.seek64(static_cast<std::int64_t>(parser.getEntriesOffset(table)))) {
            return names;
        }
        for (auto remaining = table.entryCount; remaining != 0; --remaining) {
            GP::FileContainer::tEntryHeader header;
            if (stream.read(&header, parser.getHeaderSize()) != parser.getHeaderSize()) {
                return names;
            }
            if (auto name = header.getName(); isResourceEntry(name)) {
                names.push_back(std::move(name));
            }
        }
    }
    return names;
}

/// Empty on failure.
FileName createPrivateFolder(FileName const& parent)
{
    auto const folder = qv::platform::createPrivateFolder(parent.getPosixPath(), "resources-");
    return folder ? FileName(*folder) : FileName();
}

} // namespace

ExtractedResources::ExtractedResources(FileName const& container, FileName const& workingFolder)
{
    auto const entryNames = listResourceEntries(container);
    m_matchedCount = entryNames.size();
    if (entryNames.empty()) {
        return;
    }

    m_folder = createPrivateFolder(workingFolder);
    for (auto const& entryName : entryNames) {
        if (m_folder.isFolder() && extract(container, entryName)) {
            ++m_extractedCount;
        }
    }
}

ExtractedResources::~ExtractedResources()
{
    FileResourceUtilities::removeResourceTree(m_folder);
}

bool ExtractedResources::extract(FileName item, std::string const& entryName) const
{
    auto relativePath = kStrShippedResourcesFolder + entryName.substr(kEntryPrefix.size());
    GP::StringUtil::replaceSubstring(relativePath, kStrLocationSeparator, GP::kStrDirSeparator);

    auto const path = m_folder.getPath() + relativePath;
    auto const nameStart = path.rfind(GP::kStrDirSeparator) + 1;
    auto const name = path.substr(nameStart);
    auto const parent = makeFolder(path.substr(0, nameStart));
    auto target = parent;
    target.setName(name);
    // A valid name has no "." or ".." level, so it cannot leave the folder that its path begins with.
    if (name.empty() || !target.isValid() || !GP::FileManager::createDir(parent, true)) {
        return false;
    }

    item.setSubPath(GP::FileContainer::kSubPathMark + entryName);
    GP::FileContainerStorage storage;
    return storage.open(item, GP::eAccessRead) && storage.extractCurrentContent(parent, nullptr, name);
}

} // namespace QV::FY3
