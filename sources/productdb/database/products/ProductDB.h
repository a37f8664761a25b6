#pragma once

#include "productdb/common/EngineLocations.h"
#include "productdb/common/OperationData.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/database/products/PictureCache.h"
#include "productdb/database/products/PrivilegedPreferences.h"
#include "productdb/database/products/Product.h"
#include "productdb/database/products/ProductIndex.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace QV::FY3 {

class EngineDB;
class ProductInfoDB;

/// Owns the products of this machine: detects them from the information database's records, relates them to their
/// bundles and successors, and makes those on request that are not installed.
///
/// A product lives until `reset`, the end of a full scan, `removeProduct` or an `addProduct` that replaces it. Has no
/// lock, not even for const calls: the engine holds its mutex for every call and for as long as it uses the answer.
class ProductDB final : public SupportsLogging
{
public:
    using UPID = qv::commons::UPID;
    using VersionNumber = qv::commons::VersionNumber;
    using tProgressCallback = std::function<void(std::string const& name, std::unique_ptr<PA::tProgressData> progress)>;
    using tHostTargets = std::vector<std::pair<Product*, PA::eTarget>>;

    /// What the database needs from the engine and the application. Any function may be empty.
    struct tServices
    {
        PrivilegedPreferences privilegedPreferences;
        /// Takes over the resources that a container holds.
        std::function<void(GP::FileName const& container)> scanMonolith;
        PictureCache::tClientLoader loadImageFromClient;
    };

    ProductDB(std::shared_ptr<ProductInfoDB> productInfoDB, std::shared_ptr<EngineDB> engineDB, tServices services);

    /// Releases all products and pictures.
    void reset();

    /// Detects every known product and keeps those that are installed. Call `reset` first to start afresh.
    void scanInstalledProducts(tProgressCallback const& progress = {});

    // Detects one product, or rescans it in place. Bundles and supersessions stay as they are.
    void scanForInstalledProduct(PA::SNPID const& snpid);
    void scanForInstalledProduct(UPID const& upid);

    /// A product in any state, or null.
    [[nodiscard]] Product* getProduct(UPID const& upid) const;

    /// Passes over factory libraries, which share the SNPID of their application.
    [[nodiscard]] Product* findDetectedProduct(PA::SNPID const& snpid) const;

    /// The one with the lowest UPID, or null.
    [[nodiscard]] Product* findProductByInternalName(std::string const& name) const;

    /// The registry keys of all products added since the last `reset`, also of those that were removed again.
    [[nodiscard]] std::set<std::string> const& getRegKeys() const { return m_regKeys; }

    // Factory libraries count as installed.
    [[nodiscard]] std::size_t getNumInstalledProducts(bool includeSuperseded) const;
    void getInstalledProducts(std::vector<Product const*>& products) const;

    /// Null for an unknown product and for a bundle of which no member is present.
    Product* createProduct(PA::SNPID const& snpid);
    [[nodiscard]] PA::eError createProductIfNonExistent(UPID const& upid);

    // Null for a product of which there is no information.
    Product* findOrCreateProduct(UPID const& upid);
    Product* findOrCreateProduct(PA::SNPID const& snpid);

    /// Registers the content library whose container or legacy library file this is, replacing the product that stood
    /// for it. A null `snpid` accepts any library.
    [[nodiscard]] PA::eError addProduct(PA::SNPID const& snpid, GP::FileName const& file, Product*& product);
    PA::eError removeProduct(PA::SNPID const& snpid);

    // Whether the file is that product's library. A null SNPID accepts any library.
    [[nodiscard]] PA::eProductLocationValidity checkProductLocation(PA::SNPID const& snpid, GP::FileName const& file);
    [[nodiscard]] PA::eProductLocationValidity checkProductLocation(UPID const& upid, GP::FileName const& file);

    /// Also takes over a container's information and resources. Null when the file belongs to no product.
    ProductInfo const* getProductInfoFromPath(GP::FileName const& file, VersionNumber& version);

    /// Null when there is none; valid until `reset`. Content without an icon or header shows that of its host.
    [[nodiscard]] UIA::Picture const* getImage(Product& product, PA::eProductImage kind);

    /// Appends each host application of that id with its first plug-in target whose version lies in the range.
    void getInstalledAuthApps(unsigned int hostId, VersionSpecifier const& range, tHostTargets& hosts) const;
    void getInstalledAuthApps(unsigned int hostId, VersionNumber const& lowest, std::vector<UPID>& hosts) const;

    /// The newest host application of that id, or null.
    [[nodiscard]] Product* getInstalledAuthApp(unsigned int hostId, VersionNumber const& lowest) const;

    /// The installed products that the host offers, by display name.
    void getRelevantProducts(unsigned int hostId, VersionNumber const& hostVersion, std::vector<UPID>& products,
                             bool includeSuperseded) const;

    /// The installed host applications that offer a content-like product.
    [[nodiscard]] PA::eError getInstalledAuthAppsForProduct(UPID const& upid, std::vector<UPID>& hosts) const;

    // Both do nothing outside the unit-test mode of `EngineCfg`.
    void setRegistrySubKey(std::string const& subKey);
    void redirectInstallDir(std::string const& dir);

private:
    /// The products, indexed by what their records say now.
    [[nodiscard]] ProductIndex& index() const;
    [[nodiscard]] std::unique_ptr<Product> makeProduct(ProductInfo const& info) const;

    void scanKnownProduct(std::function<ProductInfo const*()> const& findRecord);
    void scanProductImpl(ProductInfo const& info);
    void assignBundleMembers();
    void assignBundleMembers(Product& bundle);
    void assignBundleMember(Product& bundle, ProductInfoBase::BundleMember const& member);
    void settleDetectedProducts();
    void processSupersessions();

    // Both give the stored product, which is another one when the UPID was present already.
    Product& addProductImpl(std::unique_ptr<Product> product);
    Product& addProductToDB(std::unique_ptr<Product> product);

    void checkProductName(Product& product);
    void detectInstallationChange(Product& product) const;
    void addFactoryLibrary(Product const& host);
    [[nodiscard]] std::unique_ptr<Product> makeFactoryLibrary(Product const& host,
                                                              FactoryLibraryItem const& item) const;
    Product* createUndetectedProduct(ProductInfo const* info);

    /// Ignores null.
    void removeProductImpl(Product const* product);
    [[nodiscard]] ProductInfo const* checkProductLocationImpl(GP::FileName const& file, VersionNumber& version);

    [[nodiscard]] UIA::Picture const* loadImageForProduct(Product& product, PA::eProductImage kind);
    [[nodiscard]] unsigned int loadImageForProduct(ProductInfoBase::tImageRef const& reference);
    [[nodiscard]] UIA::Picture const* loadImageOfHost(ProductInfo const& content, PA::eProductImage kind);

    std::shared_ptr<ProductInfoDB> m_pProductInfoDB;
    std::shared_ptr<EngineDB> m_pEngineDB;
    tServices m_services;
    EngineLocations m_locations;
    mutable ProductIndex m_products;
    mutable std::uint64_t m_indexedRevision = 0;
    PictureCache m_pictures;
    std::set<std::string> m_regKeys;
    std::string m_regSubKey;
};

} // namespace QV::FY3
