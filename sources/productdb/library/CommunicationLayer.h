#pragma once

#include "libs/commons/DownloadID.h"
#include "productdb/common/ClientBase.h"
#include "productdb/library/HProduct.h"
#include "productdb/library/HUpdateInfo.h"
#include "productdb/library/OperationMailbox.h"

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace QV::PA {

struct ResourceDescriptor;

/// The library's way to the engine: every request that can be made of it, and the return path of its messages.
///
/// The requests mean what the engine's operations of the same name mean, and wait where those can. Lists of handles
/// are appended to, except by `getInstalledAuthApps` and `getRelevantProducts`. Connecting and disconnecting belong to
/// one thread; the requests are safe to make from any.
class CommunicationLayer : public ClientBase
{
public:
    using UPID = qv::commons::UPID;
    using DownloadID = qv::commons::DownloadID;
    using VersionNumber = qv::commons::VersionNumber;

    enum eEngineState
    {
        eEngineOff = 0,
        eEngineReady = 1,
        /// Starting or stopping.
        eEngineChanging = 2,
    };

    // The client receives the scan's messages from `onTimerTick`, and must stay alive until the finished one.
    eError startProductInfoScan(ClientBase* client, bool wait);
    eError startProductInfoScan(ClientBase* client, std::string const& folder, bool wait);
    eError startProductScan(ClientBase* client, SNPID const& snpid, eAfterProductScan after, bool wait);
    eError startProductScan(ClientBase* client, UPID const& upid, eAfterProductScan after, bool wait);

    /// Hands the queued messages to their clients. Only ever called by one thread.
    void onTimerTick();

    /// Passed on at once, on the engine's thread. Without a subscriber, a request for a picture stays unanswered.
    void onPANotification(eNotification notification, NotificationData& data) override;

    /// Only queues, so the engine never waits for a client.
    void onPAOperationMsg(tMessageInfo const& info, eError error, OperationData const& data) override;

    // The connection
    virtual eError init() { return ERROR_NO_ERROR; }
    virtual eError deInit() { return ERROR_NO_ERROR; }
    virtual eError connect() = 0;
    virtual eError disconnect() = 0;
    [[nodiscard]] virtual eError checkEngineVersion(VersionNumber const& required) const = 0;
    [[nodiscard]] virtual eEngineState getEngineState() = 0;

    // Settings
    virtual eError getProxySettings(std::string& host, unsigned int& port) const = 0;
    virtual eError setProxySettings(std::string const& host, unsigned int port, bool persist) = 0;

    // Finding, checking and adding products. A look-up that fails empties the handle.
    virtual eError getNumInstalledProducts(unsigned long& count, bool getSuperseded) = 0;
    virtual eError getProduct(UPID const& upid, HProduct& product) = 0;
    virtual eError getProduct(SNPID const& snpid, HProduct& product, bool installedOnly) = 0;
    virtual eError getProduct(SNPID const& snpid, HProduct& product, eConsiderForGetProduct consider) = 0;
    virtual eError getInstalledAuthApps(unsigned int appID, VersionNumber const& minVersion,
                                        std::vector<HProduct>& apps) = 0;
    virtual eError getRelevantProducts(unsigned int appID, VersionNumber const& version,
                                       std::vector<HProduct>& products, bool getSuperseded) = 0;
    virtual eError checkProductLocation(UPID const& upid, std::string const& path,
                                        eProductLocationValidity& validity) = 0;
    virtual eError checkProductLocation(SNPID const& snpid, std::string const& path,
                                        eProductLocationValidity& validity) = 0;
    virtual eError addProducts(std::string const& path, std::vector<HProduct>& added) = 0;
    virtual eError addProduct(SNPID const& snpid, std::string const& path, HProduct& product) = 0;
    virtual eError createProduct(SNPID const& snpid, HProduct& product) = 0;
    virtual eError removeProduct(SNPID const& snpid) = 0;
    virtual eError getAuthAppFileExt(unsigned int appID, unsigned int familyVersion, std::string& extension) const = 0;

    // One product
    virtual eError productGetProductName(UPID const& upid, std::string& name) = 0;
    virtual eError productGetDisplayName(UPID const& upid, std::string& name) = 0;
    virtual eError productGetInternalName(UPID const& upid, std::string& name) = 0;
    virtual eError productGetDisplayName(UPID const& upid, SNPID const& snpid, std::string& name) = 0;
    virtual eError productGetFamilyName(UPID const& upid, std::string& name) = 0;
    virtual eError productGetType(UPID const& upid, eProductType& type) = 0;
    virtual eError productGetPoweredBy(UPID const& upid, unsigned int& appID) = 0;
    virtual eError productGetSNPID(UPID const& upid, SNPID& snpid) = 0;
    virtual eError productCheckPID(UPID const& upid, SNPID const& snpid, bool& result) = 0;
    virtual eError productGetValidSNPIDs(UPID const& upid, std::set<SNPID>& snpids) = 0;
    virtual eError productGetProductValue(UPID const& upid, int& value) = 0;
    virtual eError productGetRegistryKey(UPID const& upid, std::string& key) = 0;
    virtual eError productGetVST3ID(UPID const& upid, VST3ID& id, bool fx) = 0;
    virtual eError productGetPluginID(UPID const& upid, unsigned int& id, bool fx) = 0;
    virtual eError productIsBundle(UPID const& upid, bool& result) = 0;
    virtual eError productIsCompatible(UPID const& upid, unsigned int appID, bool& result) = 0;
    virtual eError productHasHalvexContent(UPID const& upid, unsigned int appID, VersionNumber const& version,
                                           bool& result) = 0;
    virtual eError productHasHalvexContentForVersionsFrom(UPID const& upid, unsigned int appID,
                                                          VersionNumber const& version, bool& result) = 0;
    virtual eError productGetRequiredEngineVersion(UPID const& upid, VersionNumber& version) = 0;
    virtual eError productGetCompany(UPID const& upid, std::string& company) = 0;
    virtual eError productGetVendor(UPID const& upid, std::string& vendor) = 0;
    virtual eError productGetWebsite(UPID const& upid, std::string& website) = 0;
    virtual eError productGetShopLink(UPID const& upid, std::string& link) = 0;
    virtual eError productGetBinaryName(UPID const& upid, eTarget target, std::string& name) = 0;
    virtual eError productIsWQSEnabled(UPID const& upid, bool& result) = 0;
    virtual eError productIsFactoryLibrary(UPID const& upid, bool& result) = 0;
    virtual eError productGetParentUPID(UPID const& upid, UPID& parent) = 0;
    virtual eError productGetInstallName(UPID const& upid, std::string& name) = 0;
    virtual eError productGetFlavourValue(UPID const& upid, int& value) = 0;
    virtual eError productIsUpgradeable(UPID const& upid, bool& result) = 0;
    virtual eError productGetInstallDir(UPID const& upid, eTarget target, std::string& dir) = 0;
    virtual eError productSetInstallDir(UPID const& upid, eTarget target, std::string const& dir) = 0;
    virtual eError productGetContentDir(UPID const& upid, std::string& dir) = 0;
    virtual eError productGetContentDirAsPath(UPID const& upid, boost::filesystem::path& dir) = 0;
    virtual eError productSetContentDir(UPID const& upid, std::string const& dir) = 0;
    virtual eError productGetInstalledVersion(UPID const& upid, eTarget target, VersionNumber& version) = 0;
    virtual eError productGetProductSpecificValue(UPID const& upid, std::string const& key, std::string& value) = 0;
    virtual eError productGetProductSpecificValue(UPID const& upid, std::string const& key, int& value) = 0;
    virtual eError productGetProductSpecificKeyAndStringValue(UPID const& upid, unsigned int index, std::string& key,
                                                              std::string& value) = 0;
    virtual eError productGetProductSpecificKeyAndIntValue(UPID const& upid, unsigned int index, std::string& key,
                                                           int& value) = 0;
    virtual eError productGetNumProductSpecificValues(UPID const& upid, int& count) = 0;
    virtual eError productGetInstalledAuthApps(UPID const& upid, std::vector<HProduct>& apps) = 0;
    virtual eError productGetImage(UPID const& upid, eProductImage kind, UIA::Picture const*& picture) = 0;
    virtual eError productIsInstalledAsBundleMember(UPID const& upid, bool& result) = 0;
    virtual eError productIsPartOfBundle(UPID const& upid, SNPID const& bundle, bool& result) = 0;
    virtual eError productGetBundleParentID(UPID const& upid, SNPID& bundle) = 0;
    virtual eError productGetBundleMembers(UPID const& bundle, std::vector<HProduct>& members) = 0;
    virtual eError productGetPartsOfBundle(UPID const& bundle, std::vector<HProduct>& parts) = 0;
    virtual eError productGetBundleMemberFlavourName(UPID const& bundle, UPID const& member, std::string& name) = 0;

    // Downloads
    virtual eError parseAndAddDownloadMetadata(std::string const& json) = 0;
    virtual eError getAvailableDownloads(eDownloadType type, std::vector<HUpdateInfo>& downloads) = 0;
    virtual eError getAvailableDownloads(eDownloadType type, std::vector<ProductWithVersion> const& products,
                                         std::vector<HUpdateInfo>& downloads) = 0;
    virtual eError updateGetTitle(DownloadID const& id, std::string& title) = 0;
    virtual eError updateGetType(DownloadID const& id, eDownloadType& type) = 0;
    virtual eError updateGetProducts(DownloadID const& id, std::vector<HProduct>& products) = 0;
    virtual eError updateGetVersion(DownloadID const& id, VersionNumber& version) = 0;
    virtual eError updateGetReleaseDate(DownloadID const& id, std::string& date) = 0;
    virtual eError updateGetSize(DownloadID const& id, std::uint64_t& size) = 0;
    virtual eError updateGetInfo(DownloadID const& id, std::string& info) = 0;
    virtual eError updateGetIcon(DownloadID const& id, UIA::Picture const*& icon) = 0;
    virtual eError updateGetFiles(DownloadID const& id, std::vector<std::string>& files) = 0;
    virtual eError updateGetUPID(DownloadID const& id, UPID& upid) = 0;
    virtual eError updateGetMetalinkUrl(DownloadID const& id, std::string& url) = 0;
    virtual eError updateGetFileSetInfos(DownloadID const& id, std::vector<DownloadFileSetInfo>& fileSets) = 0;

    // Resources and categories
    virtual eError getManagedResource(std::string const& type, std::string const& location, std::string const& name,
                                      std::string& result, bool hierarchical) = 0;
    virtual eError addResourceDescriptor(ResourceDescriptor const& descriptor) = 0;
    virtual eError getCategories(eDeviceType type, std::vector<std::string>& categories) = 0;
    virtual eError getCategories(std::string const& product, eDeviceType type,
                                 std::vector<std::string>& categories) = 0;
    virtual eError getItemsForDeviceType(eDeviceType type, std::vector<std::string>& items, bool withVendor) = 0;
    virtual eError getItemsForCategory(std::string const& category, eDeviceType type, std::vector<std::string>& items,
                                       bool withVendor) = 0;

    // Operations
    virtual eError abortOperation(ClientBase* client, eEngineOperation kind, bool wait) = 0;
    virtual eError startCompleteScanImpl(unsigned int& id, bool wait) = 0;
    virtual eError startProductInfoScanImpl(unsigned int& id, bool wait) = 0;
    virtual eError startProductInfoScanImpl(unsigned int& id, std::string const& folder, bool wait) = 0;
    virtual eError startProductScanImpl(unsigned int& id, SNPID const& snpid, eAfterProductScan after, bool wait) = 0;
    virtual eError startProductScanImplUpid(unsigned int& id, UPID const& upid, eAfterProductScan after, bool wait) = 0;
    virtual void onTimeout(eEngineOperation kind) = 0;

protected:
    /// Has no lock: it may change only while the layer is not connected.
    std::set<ClientBase*> m_notificationClients;

private:
    /// The time-out is not enforced: an engine in this process always sends the finished message.
    eError startOperation(ClientBase* client, OperationMailbox::tStart const& start, eEngineOperation kind,
                          std::chrono::milliseconds timeout);

    OperationMailbox m_mailbox;
};

} // namespace QV::PA
