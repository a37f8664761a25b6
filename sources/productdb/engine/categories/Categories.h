#pragma once

#include "productdb/common/Error.h"
#include "productdb/common/ProductTypes.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QV::FY3 {

class JSONDistDBCategoryCache;
class ResourceManager;

/// Answers the engine's category calls. Safe to call from any thread.
///
/// The first call that finds the legacy database reads all sources, once for the life of this object. Until then
/// calls give `ERROR_OPERATION_FAILED`, or `ERROR_NOT_INITIALIZED` while there is no resource manager.
class Categories
{
public:
    Categories();
    ~Categories();

    void setResourceManager(std::shared_ptr<ResourceManager> resourceManager);

    /// Every category of the device type; an empty list is a success.
    [[nodiscard]] PA::eError getCategories(PA::eDeviceType type, std::vector<std::string>& categories);

    /// The categories of one of the maker's own products.
    [[nodiscard]] PA::eError getCategories(std::string const& product, PA::eDeviceType type,
                                           std::vector<std::string>& categories);

    /// Product names or, `withVendor`, resource locations of the form "|vendor|product".
    [[nodiscard]] PA::eError getItemsForDeviceType(PA::eDeviceType type, std::vector<std::string>& items,
                                                   bool withVendor);
    [[nodiscard]] PA::eError getItemsForCategory(std::string const& category, PA::eDeviceType type,
                                                 std::vector<std::string>& items, bool withVendor);

private:
    template <typename Query>
    PA::eError ask(Query const& query);
    bool initCategoryDB();

    std::mutex m_mutex;
    std::shared_ptr<ResourceManager> m_resourceManager;
    std::unique_ptr<JSONDistDBCategoryCache> m_categoryCache;
};

} // namespace QV::FY3
