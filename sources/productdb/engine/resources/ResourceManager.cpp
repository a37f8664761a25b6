#include "productdb/engine/resources/ResourceManager.h"

#include "libs/qvlibs/gp/files/FileManager.h"
#include "libs/qvlibs/gp/files/FileSearch.h"
#include "libs/qvlibs/gp/storage/FileContainer.h"
#include "productdb/database/cache/EngineDB.h"
#include "productdb/database/cache/ResourceInfo.h"
#include "productdb/database/cache/ResourceLevels.h"
#include "productdb/engine/resources/DatabaseResourceFinder.h"
#include "productdb/engine/resources/ExtractedResources.h"
#include "productdb/engine/resources/FileResourceFinder.h"
#include "productdb/engine/resources/JSONDistDBResourceFinder.h"
#include "productdb/engine/resources/ResourceTree.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace QV::FY3 {

using namespace FileResourceUtilities;
using GP::FileManager;
using GP::FileName;
using GP::kStrDirSeparator;
using PA::ResourceDescriptor;

namespace {

constexpr char kStrResourcesFolder[] = "QV Resources";
constexpr char kQVVendorPrefix[] = "|Velmora|";

/// The maker's own resources are filed without a vendor level.
std::string normalizeLocation(std::string const& location)
{
    for (std::string_view const prefix : {+kQVVendorPrefix, +kStrLocationSeparator}) {
        if (location.starts_with(prefix)) {
            return location.substr(prefix.size());
        }
    }
    return location;
}

/// The type goes into paths unsanitised. A ":" in a folder's name shows as "/" in its level.
bool isUsableAsType(std::string const& level)
{
    return level.find_first_of(":/") == std::string::npos;
}

} // namespace

ResourceManager::ResourceManager(std::shared_ptr<EngineDB> engineDB, std::string const& globalBaseFolder)
    : m_engineDB(std::move(engineDB))
    , m_globalBaseFolder(globalBaseFolder.empty() ? getDefaultGlobalBaseFolder() : globalBaseFolder)
    , m_userBaseFolder(getDefaultUserBaseFolder())
{
}

std::string ResourceManager::getDefaultGlobalBaseFolder()
{
    FileName folder;
    FileManager::getCommonDocumentsDir(folder, false);
    return folder.getPath() + kStrResourcesFolder + kStrDirSeparator;
}

std::string ResourceManager::getDefaultUserBaseFolder()
{
    FileName folder;
    FileManager::getUserApplicationDataDir(folder, true, "Shared");
    return folder.getPath() + "Resources" + kStrDirSeparator;
}

PA::eError ResourceManager::addResourceTypeFromDescriptor(ResourceDescriptor const& descriptor)
{
    auto finder = descriptor.type.empty() ? nullptr : createFinder(descriptor);
    if (!finder) {
        return PA::ERROR_INVALID_ARGUMENT;
    }

    std::scoped_lock const lock(m_mutex);
    m_finders.insert_or_assign(descriptor.type, std::move(finder));
    logFormatted(eLogStep, "ResourceManager::addResourceTypeFromDescriptor : {} added to ResourceManager",
                 descriptor.type);
    return PA::ERROR_NO_ERROR;
}

std::unique_ptr<ResourceFinder> ResourceManager::createFinder(ResourceDescriptor const& descriptor) const
{
    switch (descriptor.storageType) {
    case ResourceDescriptor::eStorageFiles:
        if (descriptor.extensions.empty()) {
            log("ResourceManager::addResourceTypeFromDescriptor : fatal error: "
                "file extension(s) missing for file resource type",
                eLogError);
            return nullptr;
        }
        return std::make_unique<FileResourceFinder>(descriptor, m_globalBaseFolder, m_userBaseFolder);
    case ResourceDescriptor::eStorageDatabase:
        return std::make_unique<DatabaseResourceFinder>(descriptor, m_globalBaseFolder);
    case ResourceDescriptor::eStorageJSONDistDatabase:
        return std::make_unique<JSONDistDBResourceFinder>(descriptor, m_globalBaseFolder, m_userBaseFolder);
    }
    logFormatted(eLogError,
                 "ResourceManager::addResourceTypeFromDescriptor : fatal error: unsupported storage type: {}",
                 std::uint32_t{descriptor.storageType});
    return nullptr;
}

PA::eError ResourceManager::getManagedResource(std::string const& type, std::string const& location,
                                               std::string const& name, std::string& value, bool hierarchical)
{
    std::scoped_lock const lock(m_mutex);
    return getManagedResourceImpl(type, normalizeLocation(location), name, value, hierarchical);
}

PA::eError ResourceManager::getManagedResourceImpl(std::string const& type, std::string const& location,
                                                   std::string const& name, std::string& value, bool hierarchical)
{
    if (!m_requestsCacheInitialized) {
        initializeRequestsCache();
    }
    auto const registered = m_finders.find(type);
    if (registered == m_finders.end()) {
        return PA::ERROR_DOES_NOT_EXIST;
    }
    auto& finder = *registered->second;

    auto const key = ResourceFinder::makeCacheKey(type, location, name, hierarchical);
    if (auto const cached = m_requestsCache.find(key);
        cached != m_requestsCache.end() && finder.isValidResourceValue(cached->second)) {
        value = cached->second;
        return PA::ERROR_NO_ERROR;
    }

    auto const result = finder.getResource(location, name, value, hierarchical);
    if (result == PA::ERROR_NO_ERROR) {
        m_requestsCache.insert_or_assign(key, value);
    }
    return result;
}

void ResourceManager::initializeRequestsCache()
{
    for (auto const& [type, finder] : m_finders) {
        m_requestsCache.merge(finder->prefetchCacheEntries());
    }
    m_requestsCacheInitialized = true;
}

void ResourceManager::forgetAnswers(ResourceInfo const& info)
{
    auto const location = getLevel1Name(info);
    cleanupRequestsCache(ResourceFinder::makeCacheKeyPrefix(info.type, location));

    // These files hold the values of other types, and the answers read from them are cached under those.
    if (lowerCased(info.type) == kDistDatabaseType) {
        for (auto const& [type, finder] : m_finders) {
            cleanupRequestsCache(ResourceFinder::makeCacheKeyPrefix(type, location));
        }
    }
}

void ResourceManager::cleanupRequestsCache(std::string const& keyPrefix)
{
    auto entry = m_requestsCache.lower_bound(keyPrefix);
    while (entry != m_requestsCache.end() && entry->first.starts_with(keyPrefix)) {
        entry = m_requestsCache.erase(entry);
        // The entry may have been a prefetched one, which no finder would answer again.
        m_requestsCacheInitialized = false;
    }
}

bool ResourceManager::scan(FileName const& folder)
{
    if (!folder.isFolder() || !FileManager::existsDir(folder)) {
        return true;
    }

    std::scoped_lock const lock(m_mutex);
    logFormatted(eLogStep, "ResourceManager::scan : {} ", folder.getPath());
    return searchMonolith(folder) && scanShippedResources(folder);
}

bool ResourceManager::searchMonolith(FileName const& folder)
{
    GP::FileSearch search(GP::FileTypeManager::getStdType(GP::eFileTypeUnknown), folder);
    for (FileName item; search.findNext(item);) {
        if (item.hasExtension(GP::FileContainer::kExtension) && !scanMonolith(item)) {
            return false;
        }
    }
    return true;
}

bool ResourceManager::scanMonolith(FileName const& container)
{
    FileName workingFolder;
    if (!m_locations.getFYFileLocation(eFYLocationTempDir, workingFolder)) {
        log("ResourceManager::scanMonolith : Unable to get TEMP folder location", eLogError);
        return false;
    }

    std::scoped_lock const lock(m_mutex);
    logFormatted(eLogStep, "ResourceManager::scanMonolith : {} ", container.getFull());
    ExtractedResources const resources(container, workingFolder);
    logFormatted(eLogStep, "ResourceManager::scanMonolith : {0} out of {1} resource files extracted from {2}",
                 resources.extractedCount(), resources.matchedCount(), container.getName(FileName::eWithExtension));

    if (resources.extractedCount() != resources.matchedCount()) {
        logFormatted(eLogError, "ResourceManager::scanMonolith : Unable to extract part of the content of {} ",
                     container.getFull());
        return false;
    }
    // Not `scan`: containers packed into each other would be unpacked to any depth.
    return resources.matchedCount() == 0 || scanShippedResources(resources.folder());
}

bool ResourceManager::scanShippedResources(FileName const& folder)
{
    auto const shipped = findFolderIgnoringCase(folder, kStrShippedResourcesFolder);
    return !shipped || std::ranges::all_of(listSubFolders(*shipped), [this](FileName const& typeFolder) {
        return !isUsableAsType(typeFolder.lastDirPart()) || scanTypeFolder(typeFolder);
    });
}

bool ResourceManager::scanTypeFolder(FileName const& typeFolder)
{
    auto const type = typeFolder.lastDirPart();
    return std::ranges::all_of(listSubFolders(typeFolder), [&](FileName const& folder) {
        if (!searchMetaFile(folder).empty()) {
            return mergeResourceFolder(folder, {"", folder.lastDirPart(), type});
        }
        // A folder without a ".meta" file is a vendor's.
        return std::ranges::all_of(listSubFolders(folder), [&](FileName const& subFolder) {
            return mergeResourceFolder(subFolder, {folder.lastDirPart(), subFolder.lastDirPart(), type});
        });
    });
}

bool ResourceManager::mergeResourceFolder(FileName const& folder, ResourceInfo info)
{
    auto const metaFile = searchMetaFile(folder);
    auto const isResource = !metaFile.empty() && readMetaFile(metaFile, info);
    return !isResource || updateResources(folder, info);
}

bool ResourceManager::updateResources(FileName const& source, ResourceInfo const& info)
{
    auto const name = getLevel1Name(info);
    if (m_engineDB->isResourceUpToDate(info)) {
        logFormatted(eLogStep, "ResourceManager::updateResources : {0}({1}) resources already up-to-date (v.{2})", name,
                     info.type, info.getVersionText());
        return true;
    }

    auto const destination = makeFolder(m_globalBaseFolder + info.type + kStrDirSeparator + getLevel1Path(info));
    if (!copyResourceTree(source, destination, info)) {
        logFormatted(eLogError, "ResourceManager::updateResources : ERROR - could not update resources for {0}({1})",
                     name, info.type);
        return false;
    }
    logFormatted(eLogStep, "ResourceManager::updateResources : updating {0}({1}) to v{2}", name, info.type,
                 info.getVersionText());
    forgetAnswers(info);

    if (m_engineDB->addOrUpdateResource(info) != PA::ERROR_NO_ERROR) {
        logFormatted(eLogError,
                     "ResourceManager::updateResources : ERROR - could not update engine database for {0}({1})", name,
                     info.type);
        return false;
    }
    return true;
}

} // namespace QV::FY3
