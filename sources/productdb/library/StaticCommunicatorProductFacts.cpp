#include "productdb/library/StaticCommunicatorRequest.h"

// What one product is, where it lies and what it belongs to.
namespace QV::PA {

using FY3::Engine;

eError StaticCommunicator::productGetProductName(UPID const& upid, std::string& name)
{
    return forward([&](Engine& engine) { return engine.productGetProductName(upid, name, kWait); });
}

eError StaticCommunicator::productGetDisplayName(UPID const& upid, std::string& name)
{
    return forward([&](Engine& engine) { return engine.productGetDisplayName(upid, name, kWait); });
}

eError StaticCommunicator::productGetInternalName(UPID const& upid, std::string& name)
{
    return forward([&](Engine& engine) { return engine.productGetInternalName(upid, name, kWait); });
}

eError StaticCommunicator::productGetDisplayName(UPID const& upid, SNPID const& snpid, std::string& name)
{
    return forward([&](Engine& engine) { return engine.productGetDisplayName(upid, snpid, name, kWait); });
}

eError StaticCommunicator::productGetFamilyName(UPID const& upid, std::string& name)
{
    return forward([&](Engine& engine) { return engine.productGetFamilyName(upid, name, kWait); });
}

eError StaticCommunicator::productGetType(UPID const& upid, eProductType& type)
{
    return forward([&](Engine& engine) { return engine.productGetType(upid, type, kWait); });
}

eError StaticCommunicator::productGetPoweredBy(UPID const& upid, unsigned int& appID)
{
    return forward([&](Engine& engine) { return engine.productGetPoweredBy(upid, appID, kWait); });
}

eError StaticCommunicator::productGetSNPID(UPID const& upid, SNPID& snpid)
{
    return forward([&](Engine& engine) { return engine.productGetSNPID(upid, snpid, kWait); });
}

eError StaticCommunicator::productCheckPID(UPID const& upid, SNPID const& snpid, bool& result)
{
    return forward([&](Engine& engine) { return engine.productCheckPID(upid, snpid, result, kWait); });
}

eError StaticCommunicator::productGetValidSNPIDs(UPID const& upid, std::set<SNPID>& snpids)
{
    return forward([&](Engine& engine) { return engine.productGetValidSNPIDs(upid, snpids, kWait); });
}

eError StaticCommunicator::productGetProductValue(UPID const& upid, int& value)
{
    return forward([&](Engine& engine) { return engine.productGetProductValue(upid, value, kWait); });
}

eError StaticCommunicator::productGetRegistryKey(UPID const& upid, std::string& key)
{
    return forward([&](Engine& engine) { return engine.productGetRegistryKey(upid, key, kWait); });
}

eError StaticCommunicator::productGetVST3ID(UPID const& upid, VST3ID& id, bool fx)
{
    return forward([&](Engine& engine) { return engine.productGetVST3ID(upid, id, fx, kWait); });
}

eError StaticCommunicator::productGetPluginID(UPID const& upid, unsigned int& id, bool fx)
{
    return forward([&](Engine& engine) { return engine.productGetPluginID(upid, id, fx, kWait); });
}

eError StaticCommunicator::productIsBundle(UPID const& upid, bool& result)
{
    return forward([&](Engine& engine) { return engine.productIsBundle(upid, result, kWait); });
}

eError StaticCommunicator::productIsCompatible(UPID const& upid, unsigned int appID, bool& result)
{
    return forward([&](Engine& engine) { return engine.productIsCompatible(upid, appID, result, kWait); });
}

eError StaticCommunicator::productHasHalvexContent(UPID const& upid, unsigned int appID, VersionNumber const& version,
                                                   bool& result)
{
    return forward([&](Engine& engine) { return engine.productHasHalvexContent(upid, appID, version, result); });
}

eError StaticCommunicator::productHasHalvexContentForVersionsFrom(UPID const& upid, unsigned int appID,
                                                                  VersionNumber const& version, bool& result)
{
    return forward(
        [&](Engine& engine) { return engine.productHasHalvexContentForVersionsFrom(upid, appID, version, result); });
}

eError StaticCommunicator::productGetRequiredEngineVersion(UPID const& upid, VersionNumber& version)
{
    return forward([&](Engine& engine) { return engine.productGetRequiredEngineVersion(upid, version); });
}

eError StaticCommunicator::productGetCompany(UPID const& upid, std::string& company)
{
    return forward([&](Engine& engine) { return engine.productGetCompany(upid, company, kWait); });
}

eError StaticCommunicator::productGetVendor(UPID const& upid, std::string& vendor)
{
    return forward([&](Engine& engine) { return engine.productGetVendor(upid, vendor, kWait); });
}

eError StaticCommunicator::productGetWebsite(UPID const& upid, std::string& website)
{
    return forward([&](Engine& engine) { return engine.productGetWebsite(upid, website, kWait); });
}

eError StaticCommunicator::productGetShopLink(UPID const& upid, std::string& link)
{
    return forward([&](Engine& engine) { return engine.productGetShopLink(upid, link, kWait); });
}

eError StaticCommunicator::productGetBinaryName(UPID const& upid, eTarget target, std::string& name)
{
    return forward([&](Engine& engine) { return engine.productGetBinaryName(upid, target, name, kWait); });
}

eError StaticCommunicator::productIsWQSEnabled(UPID const& upid, bool& result)
{
    return forward([&](Engine& engine) { return engine.productIsWQSEnabled(upid, result, kWait); });
}

eError StaticCommunicator::productIsFactoryLibrary(UPID const& upid, bool& result)
{
    return forward([&](Engine& engine) { return engine.productIsFactoryLibrary(upid, result, kWait); });
}

eError StaticCommunicator::productGetParentUPID(UPID const& upid, UPID& parent)
{
    return forward([&](Engine& engine) { return engine.productGetParentUPID(upid, parent, kWait); });
}

eError StaticCommunicator::productGetInstallName(UPID const& upid, std::string& name)
{
    return forward([&](Engine& engine) { return engine.productGetInstallName(upid, name, kWait); });
}

eError StaticCommunicator::productGetFlavourValue(UPID const& upid, int& value)
{
    return forward([&](Engine& engine) { return engine.productGetFlavourValue(upid, value, kWait); });
}

eError StaticCommunicator::productIsUpgradeable(UPID const& upid, bool& result)
{
    return forward([&](Engine& engine) { return engine.productIsUpgradeable(upid, result, kWait); });
}

eError StaticCommunicator::productGetInstallDir(UPID const& upid, eTarget target, std::string& dir)
{
    return forward([&](Engine& engine) { return engine.productGetInstallDir(upid, target, dir, kWait); });
}

eError StaticCommunicator::productSetInstallDir(UPID const& upid, eTarget target, std::string const& dir)
{
    return forward([&](Engine& engine) { return engine.productSetInstallDir(upid, target, dir, kWait); });
}

eError StaticCommunicator::productGetContentDir(UPID const& upid, std::string& dir)
{
    return forward([&](Engine& engine) { return engine.productGetContentDir(upid, dir, kWait); });
}

eError StaticCommunicator::productGetContentDirAsPath(UPID const& upid, boost::filesystem::path& dir)
{
    return forward([&](Engine& engine) { return engine.productGetContentDirAsPath(upid, dir, kWait); });
}

eError StaticCommunicator::productSetContentDir(UPID const& upid, std::string const& dir)
{
    return forward([&](Engine& engine) { return engine.productSetContentDir(upid, dir, kWait); });
}

eError StaticCommunicator::productGetInstalledVersion(UPID const& upid, eTarget target, VersionNumber& version)
{
    return forward([&](Engine& engine) { return engine.productGetInstalledVersion(upid, target, version, kWait); });
}

eError StaticCommunicator::productGetProductSpecificValue(UPID const& upid, std::string const& key, std::string& value)
{
    return forward([&](Engine& engine) { return engine.productGetProductSpecificValue(upid, key, value, kWait); });
}

eError StaticCommunicator::productGetProductSpecificValue(UPID const& upid, std::string const& key, int& value)
{
    return forward([&](Engine& engine) { return engine.productGetProductSpecificValue(upid, key, value, kWait); });
}

eError StaticCommunicator::productGetProductSpecificKeyAndStringValue(UPID const& upid, unsigned int index,
                                                                      std::string& key, std::string& value)
{
    return forward([&](Engine& engine) {
        return engine.productGetProductSpecificKeyAndStringValue(upid, index, key, value, kWait);
    });
}

eError StaticCommunicator::productGetProductSpecificKeyAndIntValue(UPID const& upid, unsigned int index,
                                                                   std::string& key, int& value)
{
    return forward(
        [&](Engine& engine) { return engine.productGetProductSpecificKeyAndIntValue(upid, index, key, value, kWait); });
}

eError StaticCommunicator::productGetNumProductSpecificValues(UPID const& upid, int& count)
{
    return forward([&](Engine& engine) { return engine.productGetNumProductSpecificValues(upid, count, kWait); });
}

eError StaticCommunicator::productGetInstalledAuthApps(UPID const& upid, std::vector<HProduct>& apps)
{
    // The one request that needs no connection.
    return collectFromEngine<UPID>(
        apps, eAppend, [&](Engine& engine, auto& ids) { return engine.productGetInstalledAuthApps(upid, ids); });
}

eError StaticCommunicator::productGetImage(UPID const& upid, eProductImage kind, UIA::Picture const*& picture)
{
    return forward([&](Engine& engine) { return engine.productGetImage(upid, kind, picture, kWait); });
}

eError StaticCommunicator::productIsInstalledAsBundleMember(UPID const& upid, bool& result)
{
    return forward([&](Engine& engine) { return engine.productIsInstalledAsBundleMember(upid, result, kWait); });
}

eError StaticCommunicator::productIsPartOfBundle(UPID const& upid, SNPID const& bundle, bool& result)
{
    return forward([&](Engine& engine) { return engine.productIsPartOfBundle(upid, bundle, result, kWait); });
}

eError StaticCommunicator::productGetBundleParentID(UPID const& upid, SNPID& bundle)
{
    return forward([&](Engine& engine) { return engine.productGetBundleParentID(upid, bundle, kWait); });
}

eError StaticCommunicator::productGetBundleMembers(UPID const& bundle, std::vector<HProduct>& members)
{
    return collect<UPID>(members, eAppend,
                         [&](Engine& engine, auto& ids) { return engine.productGetBundleMembers(bundle, ids, kWait); });
}

eError StaticCommunicator::productGetPartsOfBundle(UPID const& bundle, std::vector<HProduct>& parts)
{
    return collect<UPID>(parts, eAppend,
                         [&](Engine& engine, auto& ids) { return engine.productGetPartsOfBundle(bundle, ids, kWait); });
}

eError StaticCommunicator::productGetBundleMemberFlavourName(UPID const& bundle, UPID const& member, std::string& name)
{
    return forward(
        [&](Engine& engine) { return engine.productGetBundleMemberFlavourName(bundle, member, name, kWait); });
}

} // namespace QV::PA
