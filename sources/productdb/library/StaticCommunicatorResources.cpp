#include "productdb/library/StaticCommunicatorRequest.h"

// The engine's resources and its categories of products.
namespace QV::PA {

using FY3::Engine;

eError StaticCommunicator::getManagedResource(std::string const& type, std::string const& location,
                                              std::string const& name, std::string& result, bool hierarchical)
{
    return forward(
        [&](Engine& engine) { return engine.getManagedResource(type, location, name, result, hierarchical); });
}

eError StaticCommunicator::addResourceDescriptor(ResourceDescriptor const& descriptor)
{
    return forward([&](Engine& engine) { return engine.addResourceDescriptor(descriptor); });
}

eError StaticCommunicator::getCategories(eDeviceType type, std::vector<std::string>& categories)
{
    return forward([&](Engine& engine) { return engine.getCategories(type, categories); });
}

eError StaticCommunicator::getCategories(std::string const& product, eDeviceType type,
                                         std::vector<std::string>& categories)
{
    return forward([&](Engine& engine) { return engine.getCategories(product, type, categories); });
}

eError StaticCommunicator::getItemsForDeviceType(eDeviceType type, std::vector<std::string>& items, bool withVendor)
{
    return forward([&](Engine& engine) { return engine.getItemsForDeviceType(type, items, withVendor); });
}

eError StaticCommunicator::getItemsForCategory(std::string const& category, eDeviceType type,
                                               std::vector<std::string>& items, bool withVendor)
{
    return forward([&](Engine& engine) { return engine.getItemsForCategory(category, type, items, withVendor); });
}

} // namespace QV::PA
