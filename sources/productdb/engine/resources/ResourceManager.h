#pragma once

#include "productdb/common/EngineLocations.h"
#include "productdb/common/Error.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/engine/resources/ResourceDescriptor.h"
#include "productdb/engine/resources/ResourceFinder.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace QV::FY3 {

class EngineDB;
struct ResourceInfo;

/// Merges the resources that products ship into one machine-wide tree, and answers look-ups in that tree.
///
/// Safe to call from any thread. Its lock is held during a whole scan and it calls nothing back, so it may be called
/// with any other lock held. All path texts are in the notation of `FileName`.
class ResourceManager final : public SupportsLogging
{
public:
    /// An empty `globalBaseFolder` selects the default one.
    explicit ResourceManager(std::shared_ptr<EngineDB> engineDB, std::string const& globalBaseFolder = {});

    /// Where managed resources are written.
    [[nodiscard]] static std::string getDefaultGlobalBaseFolder();
    /// Where the user's own resources, which take precedence, are looked for.
    [[nodiscard]] static std::string getDefaultUserBaseFolder();

    [[nodiscard]] std::string const& getGlobalBaseFolder() const { return m_globalBaseFolder; }

    /// Replaces an earlier descriptor of the same type.
    PA::eError addResourceTypeFromDescriptor(PA::ResourceDescriptor const& descriptor);

    /// `location` is made of levels joined by "|". A hierarchical look-up falls back to the enclosing levels and to
    /// each level's "default". For a file resource, the value is the file's path.
    [[nodiscard]] PA::eError getManagedResource(std::string const& type, std::string const& location,
                                                std::string const& name, std::string& value, bool hierarchical);

    /// Merges the resources in a product's folder: those of its containers, then those below "PAResources".
    /// Stops at the first failure. A folder that does not exist has nothing to merge, and succeeds.
    bool scan(GP::FileName const& folder);

    /// Merges the resources packed in one container file: none of them, if any cannot be extracted.
    bool scanMonolith(GP::FileName const& container);

private:
    [[nodiscard]] std::unique_ptr<ResourceFinder> createFinder(PA::ResourceDescriptor const& descriptor) const;

    PA::eError getManagedResourceImpl(std::string const& type, std::string const& location, std::string const& name,
                                      std::string& value, bool hierarchical);
    void initializeRequestsCache();
    void forgetAnswers(ResourceInfo const& info);
    void cleanupRequestsCache(std::string const& keyPrefix);

    bool searchMonolith(GP::FileName const& folder);
    bool scanShippedResources(GP::FileName const& folder);
    bool scanTypeFolder(GP::FileName const& typeFolder);
    bool mergeResourceFolder(GP::FileName const& folder, ResourceInfo info);
    bool updateResources(GP::FileName const& source, ResourceInfo const& info);

    std::shared_ptr<EngineDB> const m_engineDB;
    std::string const m_globalBaseFolder;
    std::string const m_userBaseFolder;
    EngineLocations const m_locations;

    std::recursive_mutex m_mutex;
    std::map<std::string, std::unique_ptr<ResourceFinder>> m_finders;
    ResourceFinder::tCacheEntries m_requestsCache;
    bool m_requestsCacheInitialized = false;
};

} // namespace QV::FY3
