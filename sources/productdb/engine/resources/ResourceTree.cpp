#include "productdb/engine/resources/ResourceTree.h"

#include "libs/qvlibs/gp/files/FileManager.h"
#include "libs/qvlibs/gp/files/FileSearch.h"
#include "libs/qvlibs/qvxml/Document.h"
#include "productdb/database/cache/ResourceInfo.h"
#include "productdb/database/cache/ResourceLevels.h"

#include <fmt/core.h>

#include <filesystem>
#include <system_error>

namespace QV::FY3::FileResourceUtilities {

using GP::FileManager;
using GP::FileName;
using GP::FileSearch;
using GP::FileTypeManager;

namespace {

constexpr char kMetaExtension[] = "meta";

FileName makeFile(FileName folder, std::string const& name)
{
    folder.setName(name);
    return folder;
}

/// The first item directly in the folder that `accept` makes something of.
template <typename Accept>
std::optional<FileName> searchFolder(FileName const& folder, Accept const& accept)
{
    FileSearch search(FileTypeManager::getStdType(GP::eFileTypeUnknown), folder);
    for (FileName item; search.findNext(item);) {
        if (auto result = accept(item)) {
            return result;
        }
    }
    return std::nullopt;
}

/// Tries `accept` on the sub-folder as it is spelt, then on those that differ from it in letter case only.
template <typename Accept>
std::optional<FileName> searchSpellings(FileName const& parent, std::string const& name, Accept const& accept)
{
    if (auto const exact = makeFolder(parent.getPath() + name); FileManager::existsDir(exact)) {
        if (auto result = accept(exact)) {
            return result;
        }
    }
    return searchFolder(parent, [&, wanted = lowerCased(name)](FileName const& item) {
        auto const matches = item.isFolder() && item.lastDirPart() != name && lowerCased(item.lastDirPart()) == wanted;
        return matches ? accept(item) : std::nullopt;
    });
}

bool copyItem(FileName const& item, FileName const& source, FileName const& staging)
{
    auto const subPath = item.getPath().substr(source.getPath().size());
    auto const folder = makeFolder(staging.getPath() + sanitizeSubPath(subPath));
    if (item.isFolder()) {
        return FileManager::createDir(folder, true);
    }
    if (item.hasExtension(kMetaExtension)) {
        return true;
    }
    auto const name = item.getName(FileName::eWithoutExtension) + lowerCased(item.getExtension());
    return FileManager::copyFileTo(item, makeFile(folder, name), false);
}

bool copyItems(FileName const& source, FileName const& staging)
{
    FileSearch search(FileTypeManager::getStdType(GP::eFileTypeUnknown), source, FileSearch::eRecursive);
    for (FileName item; search.findNext(item);) {
        if (!copyItem(item, source, staging)) {
            return false;
        }
    }
    return true;
}

bool writeMetaFile(FileName const& folder, ResourceInfo const& info)
{
    auto file = makeFile(folder, sanitizeLevelName(info.name) + '.' + kMetaExtension);
    file.setType(FileTypeManager::getStdType(GP::eFileTypeXML));
    QV::XML::Document document;
    return (info >> document) && document.write(file);
}

/// No resource can have this name, because the version's dots never survive sanitising.
FileName stagingFolderFor(FileName const& destination, ResourceInfo const& info)
{
    auto path = destination.getPath();
    path.pop_back();
    return makeFolder(fmt::format("{}_{}{}", path, info.getVersionText(), GP::kStrDirSeparator));
}

} // namespace

FileName makeFolder(std::string const& path)
{
    FileName folder;
    folder.setPath(path);
    return folder;
}

std::vector<FileName> listSubFolders(FileName const& folder)
{
    std::vector<FileName> folders;
    FileSearch search(FileTypeManager::getStdType(GP::eFileTypeDirectory), folder);
    for (FileName item; search.findNext(item);) {
        folders.push_back(item);
    }
    return folders;
}

std::optional<FileName> findFileIgnoringCase(FileName const& base, std::span<std::string const> levels,
                                             std::string const& name)
{
    if (!levels.empty()) {
        return searchSpellings(base, levels.front(), [&](FileName const& folder) {
            return findFileIgnoringCase(folder, levels.subspan(1), name);
        });
    }

    if (auto exact = makeFile(base, name); FileManager::existsFile(exact)) {
        return exact;
    }
    return searchFolder(base, [wanted = lowerCased(name)](FileName const& item) {
        auto const matches = item.isFile() && lowerCased(item.getName(FileName::eWithExtension)) == wanted;
        return matches ? std::optional(item) : std::nullopt;
    });
}

std::optional<FileName> findFolderIgnoringCase(FileName const& parent, std::string const& name)
{
    return searchSpellings(parent, name, [](FileName const& folder) { return std::optional(folder); });
}

FileName searchMetaFile(FileName const& folder)
{
    auto const file = searchFolder(folder, [](FileName const& item) {
        return item.isFile() && item.hasExtension(kMetaExtension) ? std::optional(item) : std::nullopt;
    });
    return file.value_or(FileName());
}

bool readMetaFile(FileName const& metaFile, ResourceInfo& info)
{
    ResourceInfo candidate(info.vendor, info.name, info.type);
    QV::XML::Document document;
    if (!document.open(metaFile) || !(candidate << document) || !(candidate > info)) {
        return false;
    }
    info = candidate;
    return true;
}

bool copyResourceTree(FileName const& source, FileName const& destination, ResourceInfo const& info)
{
    auto const staging = stagingFolderFor(destination, info);
    return FileManager::existsDir(source) && FileManager::createDir(staging, true) && copyItems(source, staging)
           && removeResourceTree(destination) && FileManager::renameDirTo(staging, destination)
           && writeMetaFile(destination, info);
}

bool removeResourceTree(FileName const& folder)
{
    if (!FileManager::existsDir(folder)) {
        return true;
    }
    // The unresolved path, so that a link is removed itself and not what it points to.
    std::error_code ignored;
    std::filesystem::remove_all(folder.getPosixPath(), ignored);
    return !FileManager::existsDir(folder);
}

} // namespace QV::FY3::FileResourceUtilities
