#pragma once

#include "libs/commons/DownloadID.h"
#include "productdb/common/DownloadTypes.h"
#include "productdb/common/EngineLocations.h"
#include "productdb/common/ProductTypes.h"
#include "productdb/common/SNPID.h"
#include "productdb/database/products/PrivilegedPreferences.h"
#include "productdb/engine/AccessGate.h"
#include "productdb/engine/LockedPointer.h"
#include "productdb/engine/categories/Categories.h"
#include "productdb/engine/operations/EngineBase.h"
#include "productdb/engine/operations/OperationManager.h"
#include "productdb/engine/resources/ResourceDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace boost::gregorian {
class date;
}

namespace QV::FY3 {

class EngineDB;
class Product;
class ProductDB;
class ProductInfoDB;
class ResourceManager;
class UpdateDB;
struct tScanRequest;

/// A product together with the product database's mutex. Let go of it before the next call to the engine, which may
/// wait for a scan that in turn waits for that mutex.
using LockedProduct = PA::locked_access<Product>;

/// The product engine: owns the databases, runs the scans and answers every question about products and downloads.
///
/// `init` and `deInit` belong to one thread, while no other uses the engine. Everything else is safe to call from any
/// thread. `wait` decides what a call does while a scan or a change holds the gate: wait, or give `ERROR_ENGINE_BUSY`.
/// Calls without it wait. Folders are colon paths unless said otherwise.
///
/// Locks are taken in this order: update gate, update mutex, product gate, product mutex.
class Engine final : public EngineBase, public OperationManager::Client
{
public:
    using eError = PA::eError;
    using SNPID = PA::SNPID;
    using UPID = qv::commons::UPID;
    using DownloadID = qv::commons::DownloadID;
    using VersionNumber = qv::commons::VersionNumber;

    enum eState : std::uint32_t
    {
        eStateNotInitialized = 0,
        eStateInitializing = 1,
        eStateShuttingDown = 2,
        eStateReady = 3,
    };

    /// The engine of the process. The services behind an engine are process-wide, so only one can be initialised.
    static Engine& get();

    Engine();
    ~Engine() override;

    // Life cycle and configuration

    /// Takes effect at the next `init`.
    void setPrivilegedPreferences(PrivilegedPreferences privileged);

    eError init() override;

    /// Does not forget that scans have run: after the next `init`, queries answer at once.
    eError deInit() override;

    [[nodiscard]] eState getState() const { return m_state; }
    [[nodiscard]] std::string createUserAgent() const;

    eError getProxySettings(std::string& host, unsigned int& port) const;
    /// The settings hold for this run even when they cannot be persisted.
    eError setProxySettings(std::string const& host, unsigned int port, bool persist);

    bool loadImageFromClient(UIA::Picture& picture, std::string const& name) const;

    // Scans. Only one runs at a time, and a start never waits for the gate: here `wait` awaits the scan's end.

    eError startCompleteScan(PA::ClientBase* client, unsigned int& id, bool wait);
    /// `folder` is the POSIX path of a file or a folder, or empty for the standard sources.
    eError startLoadProductInfos(PA::ClientBase* client, unsigned int& id, std::string const& folder, bool wait);
    /// The null SNPID scans all products afresh.
    eError startProductScan(PA::ClientBase* client, unsigned int& id, SNPID const& snpid, PA::eAfterProductScan after,
                            std::string const& registrySubKey, bool wait);
    eError startProductScan(PA::ClientBase* client, unsigned int& id, UPID const& upid, PA::eAfterProductScan after,
                            std::string const& registrySubKey, bool wait);

    // Finding products

    /// These two answer for any product of the catalogue, by making an object that lasts until the next full scan.
    eError getProduct(UPID const& upid, LockedProduct& product, bool wait);
    eError getProduct(SNPID const& snpid, LockedProduct& product, bool wait);
    eError createProduct(SNPID const& snpid, LockedProduct& product);
    eError getDetectedProduct(UPID const& upid, LockedProduct& product, bool wait) const;
    eError getDetectedProduct(SNPID const& snpid, LockedProduct& product, bool wait) const;
    eError getInstalledProduct(UPID const& upid, LockedProduct& product, bool wait) const;
    eError getInstalledProduct(SNPID const& snpid, LockedProduct& product, bool wait) const;
    eError getNumInstalledProducts(unsigned long& count, bool getSuperseded, bool wait) const;

    // Host applications

    eError getInstalledAuthApp(unsigned int appID, LockedProduct& app, VersionNumber const& minVersion,
                               bool wait) const;
    eError getInstalledAuthApps(unsigned int appID, VersionNumber minVersion, std::vector<UPID>& apps) const;
    eError getRelevantProducts(unsigned int appID, VersionNumber const& version, std::vector<UPID>& products,
                               bool getSuperseded) const;
    eError getAuthAppFileExt(unsigned int appID, unsigned int familyVersion, std::string& extension, bool wait) const;
    eError productGetInstalledAuthApps(UPID const& upid, std::vector<UPID>& apps) const;
    eError productIsCompatible(UPID const& upid, unsigned int appID, bool& result, bool wait) const;
    eError productHasHalvexContent(UPID const& upid, unsigned int appID, VersionNumber const& version,
                                   bool& result) const;
    eError productHasHalvexContentForVersionsFrom(UPID const& upid, unsigned int appID, VersionNumber const& version,
                                                  bool& result) const;

    // Changing products. `path` names a library file. All but the location checks work before the first scan.

    eError checkProductLocation(UPID const& upid, std::string const& path, PA::eProductLocationValidity& validity);
    eError checkProductLocation(SNPID const& snpid, std::string const& path, PA::eProductLocationValidity& validity);
    eError addProduct(SNPID const& snpid, std::string const& path, UPID& upid, bool wait);
    eError addProducts(std::string const& path, std::vector<UPID>& added, bool wait);
    eError productSetInstallDir(UPID const& upid, PA::eTarget target, std::string const& dir, bool wait);
    eError productSetContentDir(UPID const& upid, std::string const& dir, bool wait);

    // Questions about one product

    eError productGetProductName(UPID const& upid, std::string& name, bool wait) const;
    eError productGetDisplayName(UPID const& upid, std::string& name, bool wait) const;
    eError productGetDisplayName(UPID const& upid, SNPID const& snpid, std::string& name, bool wait) const;
    eError productGetInternalName(UPID const& upid, std::string& name, bool wait) const;
    eError productGetFamilyName(UPID const& upid, std::string& name, bool wait) const;
    eError productGetType(UPID const& upid, PA::eProductType& type, bool wait) const;
    eError productGetPoweredBy(UPID const& upid, unsigned int& appID, bool wait) const;
    eError productGetSNPID(UPID const& upid, SNPID& snpid, bool wait) const;
    eError productCheckPID(UPID const& upid, SNPID const& snpid, bool& result, bool wait) const;
    eError productGetValidSNPIDs(UPID const& upid, std::set<SNPID>& snpids, bool wait) const;
    eError productGetProductValue(UPID const& upid, int& value, bool wait) const;
    eError productGetRegistryKey(UPID const& upid, std::string& key, bool wait) const;
    eError productGetVST3ID(UPID const& upid, PA::VST3ID& id, bool fx, bool wait) const;
    eError productGetPluginID(UPID const& upid, unsigned int& id, bool fx, bool wait) const;
    eError productGetRequiredEngineVersion(UPID const& upid, VersionNumber& version) const;
    eError productGetCompany(UPID const& upid, std::string& company, bool wait) const;
    eError productGetVendor(UPID const& upid, std::string& vendor, bool wait) const;
    eError productGetWebsite(UPID const& upid, std::string& website, bool wait) const;
    eError productGetShopLink(UPID const& upid, std::string& link, bool wait) const;
    eError productGetBinaryName(UPID const& upid, PA::eTarget target, std::string& name, bool wait) const;
    eError productIsWQSEnabled(UPID const& upid, bool& result, bool wait) const;
    eError productIsFactoryLibrary(UPID const& upid, bool& result, bool wait) const;
    eError productGetParentUPID(UPID const& upid, UPID& parent, bool wait) const;
    eError productGetInstallName(UPID const& upid, std::string& name, bool wait) const;
    eError productGetFlavourValue(UPID const& upid, int& value, bool wait) const;
    eError productIsUpgradeable(UPID const& upid, bool& result, bool wait) const;
    eError productGetInstallDir(UPID const& upid, PA::eTarget target, std::string& dir, bool wait) const;
    eError productGetContentDir(UPID const& upid, std::string& dir, bool wait) const;
    eError productGetContentDirAsPath(UPID const& upid, boost::filesystem::path& dir, bool wait) const;
    eError productGetInstalledVersion(UPID const& upid, PA::eTarget target, VersionNumber& version, bool wait) const;
    eError productGetProductSpecificValue(UPID const& upid, std::string const& key, std::string& value,
                                          bool wait) const;
    eError productGetProductSpecificValue(UPID const& upid, std::string const& key, int& value, bool wait) const;
    eError productGetProductSpecificKeyAndStringValue(UPID const& upid, unsigned int index, std::string& key,
                                                      std::string& value, bool wait) const;
    eError productGetProductSpecificKeyAndIntValue(UPID const& upid, unsigned int index, std::string& key, int& value,
                                                   bool wait) const;
    eError productGetNumProductSpecificValues(UPID const& upid, int& count, bool wait) const;
    /// The picture lives until the next full scan.
    eError productGetImage(UPID const& upid, PA::eProductImage kind, UIA::Picture const*& picture, bool wait);

    // Bundles

    eError productIsBundle(UPID const& upid, bool& result, bool wait) const;
    eError productIsInstalledAsBundleMember(UPID const& upid, bool& result, bool wait) const;
    eError productIsPartOfBundle(UPID const& upid, SNPID const& bundle, bool& result, bool wait) const;
    eError productGetBundleParentID(UPID const& upid, SNPID& bundle, bool wait) const;
    /// Every member that the catalogue knows.
    eError productGetBundleMembers(UPID const& bundle, std::vector<UPID>& members, bool wait);
    /// The members that are installed.
    eError productGetPartsOfBundle(UPID const& bundle, std::vector<UPID>& parts, bool wait) const;
    eError productGetBundleMemberFlavourName(UPID const& bundle, UPID const& member, std::string& name,
                                             bool wait) const;

    // Downloads

    /// Adds to the downloads that are known. Only this recomputes which of them are available; a scan does not.
    eError parseAndAddDownloadMetadata(std::string const& json);
    eError getAvailableDownloads(PA::eDownloadType type, std::vector<DownloadID>& downloads, bool wait) const;
    /// What would be available if exactly these products were installed.
    eError getAvailableDownloads(PA::eDownloadType type, std::vector<PA::ProductWithVersion> const& products,
                                 std::vector<DownloadID>& downloads) const;

    eError updateGetTitle(DownloadID const& id, std::string& title, bool wait) const;
    eError updateGetType(DownloadID const& id, PA::eDownloadType& type, bool wait) const;
    /// Never waits.
    eError updateGetProducts(DownloadID const& id, std::vector<UPID>& products) const;
    eError updateGetVersion(DownloadID const& id, VersionNumber& version, bool wait) const;
    eError updateGetReleaseDate(DownloadID const& id, std::string& date, bool wait) const;
    eError updateGetSize(DownloadID const& id, std::uint64_t& size, bool wait) const;
    eError updateGetInfo(DownloadID const& id, std::string& info, bool wait) const;
    /// Null for a download of several products.
    eError updateGetIcon(DownloadID const& id, UIA::Picture const*& icon, bool wait);
    eError updateGetFiles(DownloadID const& id, std::vector<std::string>& files, bool wait) const;
    /// The lowest of the download's products.
    eError updateGetUPID(DownloadID const& id, UPID& upid, bool wait) const;
    /// Only a download of exactly one file has one.
    eError updateGetMetalinkUrl(DownloadID const& id, std::string& url, bool wait) const;
    eError updateGetFileSetInfos(DownloadID const& id, std::vector<PA::DownloadFileSetInfo>& fileSets, bool wait) const;

    /// "2019-05-17" whatever the language and the format, or "--" for what is no real day.
    [[nodiscard]] static std::string getLocalizedDate(boost::gregorian::date const& date,
                                                      std::string const& format = {});

    // Resources and categories

    eError getManagedResource(std::string const& type, std::string const& location, std::string const& name,
                              std::string& result, bool hierarchical);
    eError addResourceDescriptor(PA::ResourceDescriptor const& descriptor);
    eError getCategories(PA::eDeviceType type, std::vector<std::string>& categories);
    eError getCategories(std::string const& product, PA::eDeviceType type, std::vector<std::string>& categories);
    eError getItemsForDeviceType(PA::eDeviceType type, std::vector<std::string>& items, bool withVendor);
    eError getItemsForCategory(std::string const& category, PA::eDeviceType type, std::vector<std::string>& items,
                               bool withVendor);

private:
    void createDatabases();
    void createConfiguration();
    void initLogging();
    [[nodiscard]] bool startServices();
    void addDefaultResourceDescriptors();
    bool setState(eState state, bool notify);

    eError startScan(PA::ClientBase* client, unsigned int& id, tScanRequest request, bool wait);
    eError startResourceScan();
    void abortResourceScan();
    void onOperationDone(Operation& operation, eError error, PA::OperationData const& data) override;
    void onOperationReported(Operation& operation) override;

    /// No client of the engine hears of resource scans.
    void onOperationMsg(OperationManager::tOperationInfo, Operation2::eMessage, unsigned int,
                        Operation2::tMessageData const&) override
    {
    }

    /// Checks that product queries can be answered, and passes the product gate.
    [[nodiscard]] eError enterProducts(bool wait) const;
    /// The same for what needs no scan to have run.
    [[nodiscard]] eError passProductGate(bool wait) const;
    /// The level-4 line of a query about one product.
    void logCall(char const* name, UPID const& upid) const;

    // The shapes that the queries share; see EngineQuery.h and the files that use them.
    template <typename Query>
    eError queryProduct(char const* name, UPID const& upid, bool wait, Query const& query) const;
    template <typename Test>
    eError testProduct(char const* name, UPID const& upid, bool& result, bool wait, Test const& test) const;
    template <typename Find>
    eError lookUp(LockedProduct& product, bool wait, Find const& find) const;
    template <typename Change>
    eError changeProduct(UPID const& upid, bool wait, Change const& change);
    template <typename Id>
    eError checkProductLocationImpl(Id const& id, std::string const& path, PA::eProductLocationValidity& validity);
    template <typename Query>
    eError queryUpdate(char const* name, DownloadID const& id, bool wait, Query const& query) const;

    std::atomic<eState> m_state = eStateNotInitialized;
    std::atomic<bool> m_initialized = false;
    std::atomic<bool> m_infosLoaded = false;
    std::atomic<bool> m_productsScanned = false;
    std::atomic<std::uint32_t> m_resourceScanID = 0;

    PrivilegedPreferences m_privileged;
    EngineLocations m_locations;
    std::shared_ptr<EngineDB> m_engineDB;
    std::shared_ptr<ResourceManager> m_resourceManager;
    Categories m_categories;

    AccessGate m_productGate;
    /// Guarded by the mutex of `m_productDB`, like the products.
    std::shared_ptr<ProductInfoDB> m_productInfoDB;
    PA::locked_pointer<ProductDB> m_productDB;

    AccessGate m_updateGate;
    PA::locked_pointer<UpdateDB> m_updateDB;
};

} // namespace QV::FY3
