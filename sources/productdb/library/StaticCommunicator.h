#pragma once

#include "productdb/engine/operations/EngineClient.h"
#include "productdb/library/CommunicationLayer.h"

#include <atomic>

namespace QV::PA {

/// The communication layer to the engine in this process. Nothing that the engine throws gets past it.
/// Its requests are defined by topic, in the sources named after it.
class StaticCommunicator final : public CommunicationLayer, public FY3::EngineClient
{
public:
    ~StaticCommunicator() override;

    eError init() override;
    eError deInit() override;
    eError connect() override;
    eError disconnect() override;
    [[nodiscard]] eError checkEngineVersion(VersionNumber const& required) const override;
    [[nodiscard]] eEngineState getEngineState() override;

    eError getProxySettings(std::string& host, unsigned int& port) const override;
    eError setProxySettings(std::string const& host, unsigned int port, bool persist) override;

    eError getNumInstalledProducts(unsigned long& count, bool getSuperseded) override;
    eError getProduct(UPID const& upid, HProduct& product) override;
    eError getProduct(SNPID const& snpid, HProduct& product, bool installedOnly) override;
    eError getProduct(SNPID const& snpid, HProduct& product, eConsiderForGetProduct consider) override;
    eError getInstalledAuthApps(unsigned int appID, VersionNumber const& minVersion,
                                std::vector<HProduct>& apps) override;
    eError getRelevantProducts(unsigned int appID, VersionNumber const& version, std::vector<HProduct>& products,
                               bool getSuperseded) override;
    eError checkProductLocation(UPID const& upid, std::string const& path, eProductLocationValidity& validity) override;
    eError checkProductLocation(SNPID const& snpid, std::string const& path,
                                eProductLocationValidity& validity) override;
    eError addProducts(std::string const& path, std::vector<HProduct>& added) override;
    eError addProduct(SNPID const& snpid, std::string const& path, HProduct& product) override;
    eError createProduct(SNPID const& snpid, HProduct& product) override;
    eError removeProduct(SNPID const& snpid) override;
    eError getAuthAppFileExt(unsigned int appID, unsigned int familyVersion, std::string& extension) const override;

    eError productGetProductName(UPID const& upid, std::string& name) override;
    eError productGetDisplayName(UPID const& upid, std::string& name) override;
    eError productGetInternalName(UPID const& upid, std::string& name) override;
    eError productGetDisplayName(UPID const& upid, SNPID const& snpid, std::string& name) override;
    eError productGetFamilyName(UPID const& upid, std::string& name) override;
    eError productGetType(UPID const& upid, eProductType& type) override;
    eError productGetPoweredBy(UPID const& upid, unsigned int& appID) override;
    eError productGetSNPID(UPID const& upid, SNPID& snpid) override;
    eError productCheckPID(UPID const& upid, SNPID const& snpid, bool& result) override;
    eError productGetValidSNPIDs(UPID const& upid, std::set<SNPID>& snpids) override;
    eError productGetProductValue(UPID const& upid, int& value) override;
    eError productGetRegistryKey(UPID const& upid, std::string& key) override;
    eError productGetVST3ID(UPID const& upid, VST3ID& id, bool fx) override;
    eError productGetPluginID(UPID const& upid, unsigned int& id, bool fx) override;
    eError productIsBundle(UPID const& upid, bool& result) override;
    eError productIsCompatible(UPID const& upid, unsigned int appID, bool& result) override;
    eError productHasHalvexContent(UPID const& upid, unsigned int appID, VersionNumber const& version,
                                   bool& result) override;
    eError productHasHalvexContentForVersionsFrom(UPID const& upid, unsigned int appID, VersionNumber const& version,
                                                  bool& result) override;
    eError productGetRequiredEngineVersion(UPID const& upid, VersionNumber& version) override;
    eError productGetCompany(UPID const& upid, std::string& company) override;
    eError productGetVendor(UPID const& upid, std::string& vendor) override;
    eError productGetWebsite(UPID const& upid, std::string& website) override;
    eError productGetShopLink(UPID const& upid, std::string& link) override;
    eError productGetBinaryName(UPID const& upid, eTarget target, std::string& name) override;
    eError productIsWQSEnabled(UPID const& upid, bool& result) override;
    eError productIsFactoryLibrary(UPID const& upid, bool& result) override;
    eError productGetParentUPID(UPID const& upid, UPID& parent) override;
    eError productGetInstallName(UPID const& upid, std::string& name) override;
    eError productGetFlavourValue(UPID const& upid, int& value) override;
    eError productIsUpgradeable(UPID const& upid, bool& result) override;
    eError productGetInstallDir(UPID const& upid, eTarget target, std::string& dir) override;
    eError productSetInstallDir(UPID const& upid, eTarget target, std::string const& dir) override;
    eError productGetContentDir(UPID const& upid, std::string& dir) override;
    eError productGetContentDirAsPath(UPID const& upid, boost::filesystem::path& dir) override;
    eError productSetContentDir(UPID const& upid, std::string const& dir) override;
    eError productGetInstalledVersion(UPID const& upid, eTarget target, VersionNumber& version) override;
    eError productGetProductSpecificValue(UPID const& upid, std::string const& key, std::string& value) override;
    eError productGetProductSpecificValue(UPID const& upid, std::string const& key, int& value) override;
    eError productGetProductSpecificKeyAndStringValue(UPID const& upid, unsigned int index, std::string& key,
                                                      std::string& value) override;
    eError productGetProductSpecificKeyAndIntValue(UPID const& upid, unsigned int index, std::string& key,
                                                   int& value) override;
    eError productGetNumProductSpecificValues(UPID const& upid, int& count) override;
    eError productGetInstalledAuthApps(UPID const& upid, std::vector<HProduct>& apps) override;
    eError productGetImage(UPID const& upid, eProductImage kind, UIA::Picture const*& picture) override;
    eError productIsInstalledAsBundleMember(UPID const& upid, bool& result) override;
    eError productIsPartOfBundle(UPID const& upid, SNPID const& bundle, bool& result) override;
    eError productGetBundleParentID(UPID const& upid, SNPID& bundle) override;
    eError productGetBundleMembers(UPID const& bundle, std::vector<HProduct>& members) override;
    eError productGetPartsOfBundle(UPID const& bundle, std::vector<HProduct>& parts) override;
    eError productGetBundleMemberFlavourName(UPID const& bundle, UPID const& member, std::string& name) override;

    eError parseAndAddDownloadMetadata(std::string const& json) override;
    eError getAvailableDownloads(eDownloadType type, std::vector<HUpdateInfo>& downloads) override;
    eError getAvailableDownloads(eDownloadType type, std::vector<ProductWithVersion> const& products,
                                 std::vector<HUpdateInfo>& downloads) override;
    eError updateGetTitle(DownloadID const& id, std::string& title) override;
    eError updateGetType(DownloadID const& id, eDownloadType& type) override;
    eError updateGetProducts(DownloadID const& id, std::vector<HProduct>& products) override;
    eError updateGetVersion(DownloadID const& id, VersionNumber& version) override;
    eError updateGetReleaseDate(DownloadID const& id, std::string& date) override;
    eError updateGetSize(DownloadID const& id, std::uint64_t& size) override;
    eError updateGetInfo(DownloadID const& id, std::string& info) override;
    eError updateGetIcon(DownloadID const& id, UIA::Picture const*& icon) override;
    eError updateGetFiles(DownloadID const& id, std::vector<std::string>& files) override;
    eError updateGetUPID(DownloadID const& id, UPID& upid) override;
    eError updateGetMetalinkUrl(DownloadID const& id, std::string& url) override;
    eError updateGetFileSetInfos(DownloadID const& id, std::vector<DownloadFileSetInfo>& fileSets) override;

    eError getManagedResource(std::string const& type, std::string const& location, std::string const& name,
                              std::string& result, bool hierarchical) override;
    eError addResourceDescriptor(ResourceDescriptor const& descriptor) override;
    eError getCategories(eDeviceType type, std::vector<std::string>& categories) override;
    eError getCategories(std::string const& product, eDeviceType type, std::vector<std::string>& categories) override;
    eError getItemsForDeviceType(eDeviceType type, std::vector<std::string>& items, bool withVendor) override;
    eError getItemsForCategory(std::string const& category, eDeviceType type, std::vector<std::string>& items,
                               bool withVendor) override;

    eError abortOperation(ClientBase* client, eEngineOperation kind, bool wait) override;
    eError startCompleteScanImpl(unsigned int& id, bool wait) override;
    eError startProductInfoScanImpl(unsigned int& id, bool wait) override;
    eError startProductInfoScanImpl(unsigned int& id, std::string const& folder, bool wait) override;
    eError startProductScanImpl(unsigned int& id, SNPID const& snpid, eAfterProductScan after, bool wait) override;
    eError startProductScanImplUpid(unsigned int& id, UPID const& upid, eAfterProductScan after, bool wait) override;

    void onTimeout(eEngineOperation /*kind*/) override {}
    void forwardOperationMessage(tMessageInfo const& info, eError error, OperationData const& data) override;

private:
    enum eListMode
    {
        eAppend,
        eReplace,
    };

    template <typename Request>
    eError forward(Request const& request) const;
    template <typename Request>
    eError lookUp(HProduct& product, Request const& request);
    template <typename Id, typename Handle, typename Request>
    eError collect(std::vector<Handle>& handles, eListMode mode, Request const& request);
    template <typename Id, typename Handle, typename Request>
    eError collectFromEngine(std::vector<Handle>& handles, eListMode mode, Request const& request);

    bool m_initialized = false;
    std::atomic<bool> m_connected = false;
};

} // namespace QV::PA
