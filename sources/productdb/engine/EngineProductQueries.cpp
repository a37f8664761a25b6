#include "productdb/engine/EngineQuery.h"

#include "productdb/database/products/ProductDB.h"

namespace QV::FY3 {
namespace {

PA::eError exists(bool found)
{
    return found ? PA::ERROR_NO_ERROR : PA::ERROR_DOES_NOT_EXIST;
}

} // namespace

PA::eError Engine::productGetProductName(UPID const& upid, std::string& name, bool wait) const
{
    return queryProduct("productGetProductName", upid, wait,
                        [&](Product const& product) { name = product.getInfo().getName(); });
}

PA::eError Engine::productGetDisplayName(UPID const& upid, std::string& name, bool wait) const
{
    return queryProduct("productGetDisplayName", upid, wait,
                        [&](Product const& product) { name = product.getDisplayName(); });
}

PA::eError Engine::productGetDisplayName(UPID const& upid, SNPID const& snpid, std::string& name, bool wait) const
{
    return queryProduct("productGetFlavourName", upid, wait,
                        [&](Product const& product) { name = product.getDisplayName(snpid); });
}

PA::eError Engine::productGetInternalName(UPID const& upid, std::string& name, bool wait) const
{
    return queryProduct("productGetInternalName", upid, wait,
                        [&](Product const& product) { name = product.getInfo().getInternalName(); });
}

PA::eError Engine::productGetFamilyName(UPID const& upid, std::string& name, bool wait) const
{
    return queryProduct("productGetFamilyName", upid, wait,
                        [&](Product const& product) { name = product.getInfo().getProductFamily().name; });
}

PA::eError Engine::productGetType(UPID const& upid, PA::eProductType& type, bool wait) const
{
    return queryProduct("productGetType", upid, wait,
                        [&](Product const& product) { type = product.getInfo().getType(); });
}

PA::eError Engine::productGetPoweredBy(UPID const& upid, unsigned int& appID, bool wait) const
{
    return queryProduct("productGetPoweredBy", upid, wait,
                        [&](Product const& product) { appID = product.getInfo().getPoweredBy(); });
}

PA::eError Engine::productGetSNPID(UPID const& upid, SNPID& snpid, bool wait) const
{
    return queryProduct("productGetSNPID", upid, wait,
                        [&](Product const& product) { snpid = product.getInfo().getSNPID(); });
}

PA::eError Engine::productCheckPID(UPID const& upid, SNPID const& snpid, bool& result, bool wait) const
{
    logCall("productCheckPID", upid);
    return testProduct("productCheckPID", upid, result, wait,
                       [&](Product const& product) { return product.getInfo().checkPID(snpid); });
}

PA::eError Engine::productGetValidSNPIDs(UPID const& upid, std::set<SNPID>& snpids, bool wait) const
{
    return queryProduct("productGetValidSNPIDs", upid, wait,
                        [&](Product const& product) { snpids = product.getValidSNPIDs(); });
}

PA::eError Engine::productGetProductValue(UPID const& upid, int& value, bool wait) const
{
    return queryProduct("productGetProductValue", upid, wait,
                        [&](Product const& product) { value = product.getInfo().getValue(); });
}

PA::eError Engine::productGetRegistryKey(UPID const& upid, std::string& key, bool wait) const
{
    return queryProduct("productGetRegistryKey", upid, wait, [&](Product const& product) {
        key = product.getRegKey();
        logFormatted(eLogDetail, "Registry Key: {}", key);
    });
}

PA::eError Engine::productGetVST3ID(UPID const& upid, PA::VST3ID& id, bool fx, bool wait) const
{
    return queryProduct("productGetVST3ID", upid, wait, [&](Product const& product) {
        auto const found = product.getInfo().getVST3ID(fx);
        id = found.value_or(id);
        return exists(found.has_value());
    });
}

PA::eError Engine::productGetPluginID(UPID const& upid, unsigned int& id, bool fx, bool wait) const
{
    return queryProduct("productGetPluginID", upid, wait,
                        [&](Product const& product) { id = product.getInfo().getPluginID(fx); });
}

PA::eError Engine::productGetRequiredEngineVersion(UPID const& /*upid*/, VersionNumber& /*version*/) const
{
    return PA::ERROR_NOT_IMPLEMENTED;
}

PA::eError Engine::productGetCompany(UPID const& upid, std::string& company, bool wait) const
{
    return queryProduct("productGetCompany", upid, wait,
                        [&](Product const& product) { company = product.getInfo().getCompany(); });
}

PA::eError Engine::productGetVendor(UPID const& upid, std::string& vendor, bool wait) const
{
    return queryProduct("productGetVendor", upid, wait,
                        [&](Product const& product) { vendor = product.getInfo().getVendor(); });
}

PA::eError Engine::productGetWebsite(UPID const& upid, std::string& website, bool wait) const
{
    return queryProduct("productGetWebsite", upid, wait,
                        [&](Product const& product) { website = product.getInfo().getWebsite(); });
}

PA::eError Engine::productGetShopLink(UPID const& upid, std::string& link, bool wait) const
{
    return queryProduct("productGetShopLink", upid, wait,
                        [&](Product const& product) { link = product.getShopLink(); });
}

PA::eError Engine::productGetBinaryName(UPID const& upid, PA::eTarget target, std::string& name, bool wait) const
{
    return queryProduct("productGetBinaryName", upid, wait,
                        [&](Product const& product) { name = product.getBinaryName(target); });
}

PA::eError Engine::productIsWQSEnabled(UPID const& upid, bool& result, bool wait) const
{
    logCall("productIsWQSEnabled", upid);
    result = true;
    return testProduct("productIsWQSEnabled", upid, result, wait, [](Product const& product) {
        return product.getInfo().getWQSEnabled().checkVersion(product.getInstalledVersion(PA::eTargetStandalone));
    });
}

PA::eError Engine::productIsFactoryLibrary(UPID const& upid, bool& result, bool wait) const
{
    logCall("productIsFactoryLibrary", upid);
    result = false;
    return testProduct("productIsFactoryLibrary", upid, result, wait, [](Product const& product) {
        return product.getInstallationState() == Product::eFactoryLibrary;
    });
}

PA::eError Engine::productGetParentUPID(UPID const& upid, UPID& parent, bool wait) const
{
    return queryProduct("productGetParentUPID", upid, wait, [&](Product const& product) {
        parent = product.getInfo().getParentUPID();
        logFormatted(eLogDetail, "Parent UPID: {}", toString(parent));
    });
}

PA::eError Engine::productGetInstallName(UPID const& upid, std::string& name, bool wait) const
{
    return queryProduct("productGetInstallName", upid, wait,
                        [&](Product const& product) { name = product.getFlavour().getName(); });
}

PA::eError Engine::productGetFlavourValue(UPID const& upid, int& value, bool wait) const
{
    return queryProduct("productGetFlavourValue", upid, wait,
                        [&](Product const& product) { value = product.getFlavour().getFlavourValue(SNPID()); });
}

PA::eError Engine::productIsUpgradeable(UPID const& upid, bool& result, bool wait) const
{
    return queryProduct("productIsUpgradeable", upid, wait,
                        [&](Product const& product) { result = product.isUpgradeable(); });
}

PA::eError Engine::productGetInstallDir(UPID const& upid, PA::eTarget target, std::string& dir, bool wait) const
{
    return queryProduct("productGetInstallDir", upid, wait,
                        [&](Product const& product) { dir = product.getInstallDir(target); });
}

PA::eError Engine::productGetContentDir(UPID const& upid, std::string& dir, bool wait) const
{
    return queryProduct("productGetContentDir", upid, wait,
                        [&](Product const& product) { dir = product.getContentDir(); });
}

PA::eError Engine::productGetContentDirAsPath(UPID const& upid, boost::filesystem::path& dir, bool wait) const
{
    return queryProduct("productGetContentDir", upid, wait,
                        [&](Product const& product) { dir = product.getContentDirAsPath(); });
}

PA::eError Engine::productGetInstalledVersion(UPID const& upid, PA::eTarget target, VersionNumber& version,
                                              bool wait) const
{
    return queryProduct("productGetInstalledVersion", upid, wait,
                        [&](Product const& product) { version = product.getInstalledVersion(target); });
}

PA::eError Engine::productGetProductSpecificValue(UPID const& upid, std::string const& key, std::string& value,
                                                  bool wait) const
{
    return queryProduct("productGetProductSpecificValue", upid, wait,
                        [&](Product const& product) { return exists(product.getProductSpecificValue(key, value)); });
}

PA::eError Engine::productGetProductSpecificValue(UPID const& upid, std::string const& key, int& value, bool wait) const
{
    return queryProduct("productGetProductSpecificValue", upid, wait,
                        [&](Product const& product) { return exists(product.getProductSpecificValue(key, value)); });
}

PA::eError Engine::productGetProductSpecificKeyAndStringValue(UPID const& upid, unsigned int index, std::string& key,
                                                              std::string& value, bool wait) const
{
    return queryProduct("productGetProductSpecificKeyAndStringValue", upid, wait, [&](Product const& product) {
        return exists(product.getInfo().getProductSpecificValue(index, key, value));
    });
}

PA::eError Engine::productGetProductSpecificKeyAndIntValue(UPID const& upid, unsigned int index, std::string& key,
                                                           int& value, bool wait) const
{
    return queryProduct("productGetProductSpecificKeyAndIntValue", upid, wait, [&](Product const& product) {
        return exists(product.getInfo().getProductSpecificValue(index, key, value));
    });
}

PA::eError Engine::productGetNumProductSpecificValues(UPID const& upid, int& count, bool wait) const
{
    return queryProduct("productGetNumProductSpecificValue", upid, wait,
                        [&](Product const& product) { return exists(product.getNumProductSpecificValues(count)); });
}

PA::eError Engine::productGetImage(UPID const& upid, PA::eProductImage kind, UIA::Picture const*& picture, bool wait)
{
    return queryProduct("productGetImage", upid, wait, [&](Product& product) {
        auto const* image = m_productDB.lock()->getImage(product, kind);
        if (image) {
            picture = image;
        }
        return exists(image != nullptr);
    });
}

} // namespace QV::FY3
