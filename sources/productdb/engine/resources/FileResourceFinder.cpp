#include "productdb/engine/resources/FileResourceFinder.h"

#include "libs/qvlibs/gp/files/FileManager.h"
#include "productdb/database/cache/ResourceLevels.h"
#include "productdb/engine/resources/ResourceTree.h"

#include <algorithm>
#include <utility>

namespace QV::FY3 {

using namespace FileResourceUtilities;

FileResourceFinder::FileResourceFinder(PA::ResourceDescriptor const& descriptor, std::string globalBaseFolder,
                                       std::string userBaseFolder)
    : ResourceFinder(descriptor.type)
    , m_globalBaseFolder(std::move(globalBaseFolder))
    , m_userBaseFolder(std::move(userBaseFolder))
    , m_extensions(descriptor.extensions)
{
}

PA::eError FileResourceFinder::getResource(std::string const& location, std::string const& name, std::string& value,
                                           bool hierarchical)
{
    value.clear();
    auto const folders = getSearchFolders(location, hierarchical);
    for (auto const& base : {makeFolder(m_userBaseFolder), makeFolder(m_globalBaseFolder)}) {
        for (auto const& levels : folders) {
            for (auto const& extension : m_extensions) {
                if (auto const file = findFileIgnoringCase(base, levels, name + '.' + lowerCased(extension))) {
                    value = file->getFull();
                    return PA::ERROR_NO_ERROR;
                }
            }
        }
    }
    return PA::ERROR_DOES_NOT_EXIST;
}

bool FileResourceFinder::isValidResourceValue(std::string const& value) const
{
    return GP::FileManager::existsFile(GP::FileName(value));
}

std::vector<std::vector<std::string>> FileResourceFinder::getSearchFolders(std::string const& location,
                                                                           bool hierarchical) const
{
    std::vector<std::vector<std::string>> folders;
    if (!hierarchical) {
        if (auto levels = splitLevels(location, kStrLocationSeparator); !levels.empty()) {
            levels.insert(levels.begin(), type());
            folders.push_back(std::move(levels));
        }
        return folders;
    }

    std::vector<std::string> levels{type()};
    for (auto const& level : splitLocation(location)) {
        levels.emplace_back(s_defaultLevel);
        folders.push_back(levels);
        levels.back() = sanitizeLevelName(level);
        folders.push_back(levels);
    }
    std::ranges::reverse(folders);
    return folders;
}

} // namespace QV::FY3
