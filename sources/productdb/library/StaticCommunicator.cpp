#include "productdb/library/StaticCommunicator.h"

#include "productdb/common/EngineVersion.h"
#include "productdb/database/products/Product.h"
#include "productdb/engine/Engine.h"

namespace QV::PA {

using FY3::Engine;
using FY3::LockedProduct;

namespace {

/// The library's callers would rather wait for a scan than hear that the engine is busy.
constexpr bool kWait = true;

template <typename Request>
eError callEngine(Request const& request)
{
    try {
        return request(Engine::get());
    } catch (std::exception const& exception) {
        FY3::SupportsLogging().log(exception.what(), FY3::eLogError);
        return ERROR_UNKNOWN;
    }
}

} // namespace

template <typename Request>
eError StaticCommunicator::forward(Request const& request) const
{
    return m_connected ? callEngine(request) : ERROR_NOT_CONNECTED;
}

/// Forwards a request for one product, and makes a handle of it.
template <typename Request>
eError StaticCommunicator::lookUp(HProduct& product, Request const& request)
{
    return forward([&](Engine& engine) {
        LockedProduct found;
        auto const error = request(engine, found);
        product = found ? HProduct(this, found->getUPID()) : HProduct();
        return error;
    });
}

template <typename Id, typename Handle, typename Request>
eError StaticCommunicator::collect(std::vector<Handle>& handles, eListMode mode, Request const& request)
{
    return m_connected ? collectFromEngine<Id>(handles, mode, request) : ERROR_NOT_CONNECTED;
}

/// Asks for a list of identifiers, and makes handles of them.
template <typename Id, typename Handle, typename Request>
eError StaticCommunicator::collectFromEngine(std::vector<Handle>& handles, eListMode mode, Request const& request)
{
    return callEngine([&](Engine& engine) {
        if (mode == eReplace) {
            handles.clear();
        }
        std::vector<Id> ids;
        if (auto const error = request(engine, ids)) {
            return error;
        }
        for (auto const& id : ids) {
            handles.emplace_back(this, id);
        }
        return ERROR_NO_ERROR;
    });
}

StaticCommunicator::~StaticCommunicator()
{
    deInit();
}

eError StaticCommunicator::init()
{
    m_initialized = true;
    return ERROR_NO_ERROR;
}

eError StaticCommunicator::deInit()
{
    disconnect();
    m_initialized = false;
    return ERROR_NO_ERROR;
}

eError StaticCommunicator::connect()
{
    if (!m_initialized) {
        return ERROR_NOT_INITIALIZED;
    }
    return callEngine([this](Engine& engine) {
        if (auto const error = engine.init()) {
            return error;
        }
        if (auto const error = engine.registerClient(this)) {
            return error;
        }
        m_connected = true;
        return ERROR_NO_ERROR;
    });
}

eError StaticCommunicator::disconnect()
{
    if (!m_initialized) {
        return ERROR_NOT_INITIALIZED;
    }
    if (!m_connected) {
        return ERROR_NO_ERROR;
    }
    return callEngine([this](Engine& engine) {
        auto const error = engine.unregisterClient(this);
        return error ? error : engine.deInit();
    });
}

eError StaticCommunicator::checkEngineVersion(VersionNumber const& required) const
{
    if (!m_connected) {
        return ERROR_NOT_CONNECTED;
    }
    return FY3::kEngineVersion < required ? ERROR_ENGINE_VERSION : ERROR_NO_ERROR;
}

CommunicationLayer::eEngineState StaticCommunicator::getEngineState()
{
    switch (m_connected ? Engine::get().getState() : Engine::eStateNotInitialized) {
    case Engine::eStateNotInitialized:
        return eEngineOff;
    case Engine::eStateReady:
        return eEngineReady;
    default:
        return eEngineChanging;
    }
}

eError StaticCommunicator::getProxySettings(std::string& host, unsigned int& port) const
{
    return forward([&](Engine& engine) { return engine.getProxySettings(host, port); });
}

eError StaticCommunicator::setProxySettings(std::string const& host, unsigned int port, bool persist)
{
    return forward([&](Engine& engine) { return engine.setProxySettings(host, port, persist); });
}

eError StaticCommunicator::getNumInstalledProducts(unsigned long& count, bool getSuperseded)
{
    return forward([&](Engine& engine) { return engine.getNumInstalledProducts(count, getSuperseded, kWait); });
}

eError StaticCommunicator::getProduct(UPID const& upid, HProduct& product)
{
    return lookUp(product, [&](Engine& engine, LockedProduct& found) { return engine.getProduct(upid, found, kWait); });
}

eError StaticCommunicator::getProduct(SNPID const& snpid, HProduct& product, bool installedOnly)
{
    return getProduct(snpid, product, installedOnly ? eConsiderInstalled : eConsiderDetected);
}

eError StaticCommunicator::getProduct(SNPID const& snpid, HProduct& product, eConsiderForGetProduct consider)
{
    return lookUp(product, [&](Engine& engine, LockedProduct& found) {
        switch (consider) {
        case eConsiderInstalled:
            return engine.getInstalledProduct(snpid, found, kWait);
        case eConsiderDetected:
            return engine.getDetectedProduct(snpid, found, kWait);
        case eConsiderKnown:
            return engine.getProduct(snpid, found, kWait);
        }
        return ERROR_UNKNOWN;
    });
}

eError StaticCommunicator::getInstalledAuthApps(unsigned int appID, VersionNumber const& minVersion,
                                                std::vector<HProduct>& apps)
{
    return collect<UPID>(
        apps, eReplace, [&](Engine& engine, auto& ids) { return engine.getInstalledAuthApps(appID, minVersion, ids); });
}

eError StaticCommunicator::getRelevantProducts(unsigned int appID, VersionNumber const& version,
                                               std::vector<HProduct>& products, bool getSuperseded)
{
    return collect<UPID>(products, eReplace, [&](Engine& engine, auto& ids) {
        return engine.getRelevantProducts(appID, version, ids, getSuperseded);
    });
}

eError StaticCommunicator::checkProductLocation(UPID const& upid, std::string const& path,
                                                eProductLocationValidity& validity)
{
    return forward([&](Engine& engine) { return engine.checkProductLocation(upid, path, validity); });
}

eError StaticCommunicator::checkProductLocation(SNPID const& snpid, std::string const& path,
                                                eProductLocationValidity& validity)
{
    return forward([&](Engine& engine) { return engine.checkProductLocation(snpid, path, validity); });
}

eError StaticCommunicator::addProducts(std::string const& path, std::vector<HProduct>& added)
{
    return collect<UPID>(added, eAppend,
                         [&](Engine& engine, auto& ids) { return engine.addProducts(path, ids, kWait); });
}

eError StaticCommunicator::addProduct(SNPID const& snpid, std::string const& path, HProduct& product)
{
    return forward([&](Engine& engine) {
        UPID upid;
        auto const error = engine.addProduct(snpid, path, upid, kWait);
        if (!error) {
            product = HProduct(this, upid);
        }
        return error;
    });
}

eError StaticCommunicator::createProduct(SNPID const& snpid, HProduct& product)
{
    return forward([&](Engine& engine) {
        LockedProduct created;
        auto const error = engine.createProduct(snpid, created);
        if (!error) {
            product = HProduct(this, created->getUPID());
        }
        return error;
    });
}

eError StaticCommunicator::removeProduct(SNPID const& /*snpid*/)
{
    return m_connected ? ERROR_NOT_IMPLEMENTED : ERROR_NOT_CONNECTED;
}

eError StaticCommunicator::getAuthAppFileExt(unsigned int appID, unsigned int familyVersion,
                                             std::string& extension) const
{
    return forward([&](Engine& engine) { return engine.getAuthAppFileExt(appID, familyVersion, extension, kWait); });
}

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

eError StaticCommunicator::parseAndAddDownloadMetadata(std::string const& json)
{
    return forward([&](Engine& engine) { return engine.parseAndAddDownloadMetadata(json); });
}

eError StaticCommunicator::getAvailableDownloads(eDownloadType type, std::vector<HUpdateInfo>& downloads)
{
    return collect<DownloadID>(
        downloads, eAppend, [&](Engine& engine, auto& ids) { return engine.getAvailableDownloads(type, ids, kWait); });
}

eError StaticCommunicator::getAvailableDownloads(eDownloadType type, std::vector<ProductWithVersion> const& products,
                                                 std::vector<HUpdateInfo>& downloads)
{
    return collect<DownloadID>(downloads, eAppend, [&](Engine& engine, auto& ids) {
        return engine.getAvailableDownloads(type, products, ids);
    });
}

eError StaticCommunicator::updateGetTitle(DownloadID const& id, std::string& title)
{
    return forward([&](Engine& engine) { return engine.updateGetTitle(id, title, kWait); });
}

eError StaticCommunicator::updateGetType(DownloadID const& id, eDownloadType& type)
{
    return forward([&](Engine& engine) { return engine.updateGetType(id, type, kWait); });
}

eError StaticCommunicator::updateGetProducts(DownloadID const& id, std::vector<HProduct>& products)
{
    return collect<UPID>(products, eAppend,
                         [&](Engine& engine, auto& ids) { return engine.updateGetProducts(id, ids); });
}

eError StaticCommunicator::updateGetVersion(DownloadID const& id, VersionNumber& version)
{
    return forward([&](Engine& engine) { return engine.updateGetVersion(id, version, kWait); });
}

eError StaticCommunicator::updateGetReleaseDate(DownloadID const& id, std::string& date)
{
    return forward([&](Engine& engine) { return engine.updateGetReleaseDate(id, date, kWait); });
}

eError StaticCommunicator::updateGetSize(DownloadID const& id, std::uint64_t& size)
{
    return forward([&](Engine& engine) { return engine.updateGetSize(id, size, kWait); });
}

eError StaticCommunicator::updateGetInfo(DownloadID const& id, std::string& info)
{
    return forward([&](Engine& engine) { return engine.updateGetInfo(id, info, kWait); });
}

eError StaticCommunicator::updateGetIcon(DownloadID const& id, UIA::Picture const*& icon)
{
    return forward([&](Engine& engine) { return engine.updateGetIcon(id, icon, kWait); });
}

eError StaticCommunicator::updateGetFiles(DownloadID const& id, std::vector<std::string>& files)
{
    return forward([&](Engine& engine) { return engine.updateGetFiles(id, files, kWait); });
}

eError StaticCommunicator::updateGetUPID(DownloadID const& id, UPID& upid)
{
    return forward([&](Engine& engine) { return engine.updateGetUPID(id, upid, kWait); });
}

eError StaticCommunicator::updateGetMetalinkUrl(DownloadID const& id, std::string& url)
{
    return forward([&](Engine& engine) { return engine.updateGetMetalinkUrl(id, url, kWait); });
}

eError StaticCommunicator::updateGetFileSetInfos(DownloadID const& id, std::vector<DownloadFileSetInfo>& fileSets)
{
    return forward([&](Engine& engine) { return engine.updateGetFileSetInfos(id, fileSets, kWait); });
}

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

eError StaticCommunicator::abortOperation(ClientBase* /*client*/, eEngineOperation kind, bool wait)
{
    return forward([&](Engine& engine) { return engine.abortOperation(kind, wait); });
}

eError StaticCommunicator::startCompleteScanImpl(unsigned int& id, bool wait)
{
    return forward([&](Engine& engine) { return engine.startCompleteScan(this, id, wait); });
}

eError StaticCommunicator::startProductInfoScanImpl(unsigned int& id, bool wait)
{
    return startProductInfoScanImpl(id, {}, wait);
}

eError StaticCommunicator::startProductInfoScanImpl(unsigned int& id, std::string const& folder, bool wait)
{
    return forward([&](Engine& engine) { return engine.startLoadProductInfos(this, id, folder, wait); });
}

eError StaticCommunicator::startProductScanImpl(unsigned int& id, SNPID const& snpid, eAfterProductScan after,
                                                bool wait)
{
    return forward([&](Engine& engine) { return engine.startProductScan(this, id, snpid, after, {}, wait); });
}

eError StaticCommunicator::startProductScanImplUpid(unsigned int& id, UPID const& upid, eAfterProductScan after,
                                                    bool wait)
{
    return forward([&](Engine& engine) { return engine.startProductScan(this, id, upid, after, {}, wait); });
}

void StaticCommunicator::forwardOperationMessage(tMessageInfo const& info, eError error, OperationData const& data)
{
    onPAOperationMsg(info, error, data);
}

} // namespace QV::PA
