#include "productdb/engine/Engine.h"

#include "productdb/engine/resources/ResourceManager.h"

namespace QV::FY3 {

PA::eError Engine::getManagedResource(std::string const& type, std::string const& location, std::string const& name,
                                      std::string& result, bool hierarchical)
{
    return m_initialized ? m_resourceManager->getManagedResource(type, location, name, result, hierarchical)
                         : PA::ERROR_NOT_INITIALIZED;
}

PA::eError Engine::addResourceDescriptor(PA::ResourceDescriptor const& descriptor)
{
    return m_resourceManager ? m_resourceManager->addResourceTypeFromDescriptor(descriptor) : PA::ERROR_NOT_INITIALIZED;
}

PA::eError Engine::getCategories(PA::eDeviceType type, std::vector<std::string>& categories)
{
    return m_categories.getCategories(type, categories);
}

PA::eError Engine::getCategories(std::string const& product, PA::eDeviceType type, std::vector<std::string>& categories)
{
    return m_categories.getCategories(product, type, categories);
}

PA::eError Engine::getItemsForDeviceType(PA::eDeviceType type, std::vector<std::string>& items, bool withVendor)
{
    return m_categories.getItemsForDeviceType(type, items, withVendor);
}

PA::eError Engine::getItemsForCategory(std::string const& category, PA::eDeviceType type,
                                       std::vector<std::string>& items, bool withVendor)
{
    return m_categories.getItemsForCategory(category, type, items, withVendor);
}

} // namespace QV::FY3
