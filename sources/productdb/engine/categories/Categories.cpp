#include "productdb/engine/categories/Categories.h"

#include "libs/qvlibs/gp/files/FileName.h"
#include "productdb/engine/categories/JSONDistDBCategoryCache.h"
#include "productdb/engine/resources/ResourceManager.h"

#include <utility>

namespace QV::FY3 {

Categories::Categories() = default;
Categories::~Categories() = default;

void Categories::setResourceManager(std::shared_ptr<ResourceManager> resourceManager)
{
    std::scoped_lock const lock(m_mutex);
    m_resourceManager = std::move(resourceManager);
}

template <typename Query>
PA::eError Categories::ask(Query const& query)
{
    std::scoped_lock const lock(m_mutex);
    if (!m_resourceManager) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    if (!m_categoryCache && !initCategoryDB()) {
        return PA::ERROR_OPERATION_FAILED;
    }
    return query(*m_categoryCache);
}

PA::eError Categories::getCategories(PA::eDeviceType type, std::vector<std::string>& categories)
{
    return ask([&](auto& cache) { return cache.getCategories(type, categories); });
}

PA::eError Categories::getCategories(std::string const& product, PA::eDeviceType type,
                                     std::vector<std::string>& categories)
{
    return ask([&](auto& cache) { return cache.getCategories(product, type, categories); });
}

PA::eError Categories::getItemsForDeviceType(PA::eDeviceType type, std::vector<std::string>& items, bool withVendor)
{
    return ask([&](auto& cache) { return cache.getItemsForDeviceType(type, items, withVendor); });
}

PA::eError Categories::getItemsForCategory(std::string const& category, PA::eDeviceType type,
                                           std::vector<std::string>& items, bool withVendor)
{
    return ask([&](auto& cache) { return cache.getItemsForCategory(category, type, items, withVendor); });
}

bool Categories::initCategoryDB()
{
    std::string legacyFile;
    if (m_resourceManager->getManagedResource("database", "pal", "categories", legacyFile, false)
        != PA::ERROR_NO_ERROR) {
        return false;
    }
    m_categoryCache = std::make_unique<JSONDistDBCategoryCache>(GP::FileName(m_resourceManager->getGlobalBaseFolder()),
                                                                GP::FileName(legacyFile));
    return true;
}

} // namespace QV::FY3
