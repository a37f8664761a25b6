#include "productdb/database/products/ProductDB.h"

#include "libs/qvlibs/gp/text/StringUtil.h"
#include "productdb/database/cache/EngineDB.h"
#include "productdb/database/conditions/VersionText.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "productdb/database/products/EngineCfg.h"
#include "productdb/database/rules/AuthAppIDManager.h"

#include <algorithm>
#include <array>

namespace QV::FY3 {
namespace {

/// The editions that count as installed even without an installed member.
constexpr std::array<std::string_view, 3> collLegacyBundles{"QV Ulvarra 2", "Ulvarra 3", "QV Ulvarra Essentials"};

constexpr qv::commons::VersionNumber kLegacyLibraryVersion{1};

void detectLegacyBundle(Product& product)
{
    if (product.getInfo().isBundle() && std::ranges::count(collLegacyBundles, product.getFlavour().getName()) != 0) {
        product.setLegacyBundle();
    }
}

/// Empty when the preference value that should hold the folder is missing.
std::string factoryLibraryFolder(Product const& host, FactoryLibraryItem const& item)
{
    std::string folder;
    if (item.mode == FactoryLibraryItem::eModeRegistry) {
        host.getRegistryValue(item.directory, folder);
    } else {
        auto levels = item.directory;
        GP::StringUtil::replaceCharacter(levels, '\\', ':');
        folder = host.getContentDir() + levels;
    }
    GP::StringUtil::replaceSubstring(folder, "::", ":");
    return folder;
}

unsigned int typeNumber(Product const& product)
{
    return product.getInfo().getType();
}

} // namespace

ProductDB::ProductDB(std::shared_ptr<ProductInfoDB> productInfoDB, std::shared_ptr<EngineDB> engineDB,
                     tServices services)
    : m_pProductInfoDB(std::move(productInfoDB))
    , m_pEngineDB(std::move(engineDB))
    , m_services(std::move(services))
    , m_pictures(m_services.loadImageFromClient)
{
}

void ProductDB::reset()
{
    m_regKeys.clear();
    m_products.clear();
    m_pictures.clear();
    if (EngineCfg::isUnitTestsMode()) {
        m_regSubKey.clear();
    }
}

ProductIndex& ProductDB::index() const
{
    if (auto const revision = m_pProductInfoDB->getRevision(); revision != m_indexedRevision) {
        m_products.rebuild();
        m_indexedRevision = revision;
    }
    return m_products;
}

std::unique_ptr<Product> ProductDB::makeProduct(ProductInfo const& info) const
{
    auto product = std::make_unique<Product>(&info, m_services.privilegedPreferences);
    product->setRegistrySubKey(m_regSubKey);
    return product;
}

Product* ProductDB::getProduct(UPID const& upid) const
{
    return index().find(upid);
}

Product* ProductDB::findDetectedProduct(PA::SNPID const& snpid) const
{
    return index().find(snpid, false);
}

Product* ProductDB::findProductByInternalName(std::string const& name) const
{
    return index().findByInternalName(name);
}

std::size_t ProductDB::getNumInstalledProducts(bool includeSuperseded) const
{
    auto const counts = [&](Product const* product) {
        return product->isReallyInstalled(true) && (includeSuperseded || !product->isSuperseded());
    };
    return static_cast<std::size_t>(std::ranges::count_if(index().inUPIDOrder(), counts));
}

void ProductDB::getInstalledProducts(std::vector<Product const*>& products) const
{
    products.clear();
    for (auto const* product : index().inUPIDOrder()) {
        if (product->isReallyInstalled(true)) {
            products.push_back(product);
        }
    }
}

Product& ProductDB::addProductImpl(std::unique_ptr<Product> product)
{
    if (isLogged(eLogEvent)) {
        logFormatted(eLogEvent, "adding product to db (id={}): {}", toString(product->getUPID()),
                     product->getInfo().getInternalName());
    }

    // A product that is not going to be stored must not rename one that is.
    if (auto* const present = getProduct(product->getUPID())) {
        return *present;
    }

    checkProductName(*product);
    detectLegacyBundle(*product);
    auto& stored = addProductToDB(std::move(product));
    addFactoryLibrary(stored);
    return stored;
}

Product& ProductDB::addProductToDB(std::unique_ptr<Product> product)
{
    detectInstallationChange(*product);
    m_regKeys.insert(product->getRegKey());
    auto* const present = getProduct(product->getUPID());
    return present ? *present : index().insert(std::move(product));
}

void ProductDB::detectInstallationChange(Product& product) const
{
    auto const version = product.getRecordedVersion();
    VersionNumber recorded;
    auto const settle = [&](Product::eInstallationChange change, char const* message) {
        product.setInstallationChange(change);
        if (isLogged(eLogEvent)) {
            log(fmt::format(fmt::runtime(message), toString(product.getUPID()), toFullString(recorded),
                            toFullString(version))
                    + product.getInfo().getInternalName(),
                eLogEvent);
        }
    };

    if (product.getInstallationState() == Product::eCreated) {
        settle(Product::eNotInstalledBundleMember,
               "Product is part of a bundle but is not installed (id={0} v.{1} -> v.{2}): ");
    } else if (m_pEngineDB->getProductVersion(product.getUPID(), recorded) != PA::ERROR_NO_ERROR) {
        settle(Product::eNewInstallation, "Product is a new installation (id={0} v{2}): ");
    } else if (recorded < version) {
        settle(Product::eUpdated, "Product was updated (id={0} v.{1} -> v.{2}): ");
    } else {
        settle(Product::eAlreadyInstalled, "Product was already installed (id={0} v.{2}): ");
    }
}

void ProductDB::checkProductName(Product& product)
{
    auto* const existing = index().findByDisplayName(product.getDisplayName());
    if (!existing) {
        return;
    }
    logFormatted(eLogEvent, "Naming conflict: {}", product.getDisplayName());

    auto const affinity = product.getInternalNameAffinity();
    auto const existingAffinity = existing->getInternalNameAffinity();
    if (affinity == 0 && existingAffinity == 0) {
        log("No internal names given for conflicting products", eLogError);
        return;
    }

    // Between equals, the larger product keeps the name.
    bool const existingYields = affinity == existingAffinity
                                    ? existing->getInfo().getValue() < product.getInfo().getValue()
                                    : affinity < existingAffinity;
    if (existingYields) {
        index().useInternalName(*existing);
        logFormatted(eLogDetail, "Setting display name for existing product: {}", existing->getDisplayName());
    } else {
        product.setUseInternalName();
        logFormatted(eLogDetail, "Setting display name for new product: {}", product.getDisplayName());
    }
}

void ProductDB::addFactoryLibrary(Product const& host)
{
    if (host.getInfo().getAuthAppID() == eAuthAppNone || host.getContentDir().empty()
        || isNull(host.getContentVersion()) || host.getInstallationState() == Product::eNotInstalled) {
        return;
    }

    // Records of factory libraries are reused, so one whose product is still here has to be left alone.
    auto const& item = host.getFlavour().getFactoryLibrary().getFactoryLibraryItem(host.getContentVersion());
    if (item.name.empty() || getProduct(item.upid)) {
        return;
    }

    logFormatted(eLogEvent, R"([FactoryLibrary] Creating FL dummy product "{}" for "{}")", item.name,
                 host.getDisplayName());
    if (auto library = makeFactoryLibrary(host, item)) {
        addProductImpl(std::move(library));
    }
}

std::unique_ptr<Product> ProductDB::makeFactoryLibrary(Product const& host, FactoryLibraryItem const& item) const
{
    auto const folder = factoryLibraryFolder(host, item);
    if (folder.empty()) {
        return nullptr;
    }

    auto& info = m_pProductInfoDB->createDummyInfo(item.upid, host.getInfo().getSNPID(), item.name, host.getRegKey(),
                                                   host.getUPID(), host.getInfo().getProductFamily());
    if (!item.relevance.empty()) {
        info.setRelevance(item.relevance);
    }
    info.setVisibility(ProductInfo::eVisibleInSivort | ProductInfo::eVisibleInHost10);

    auto library = makeProduct(info);
    library->setInstallDir(PA::eTargetStandalone, host.getContentDir(), Product::eNoWrite);
    library->setContentDir(folder, Product::eNoWrite);
    library->setContentVersion(host.getContentVersion());
    library->setInstalledVersion(PA::eTargetStandalone, host.getContentVersion());
    library->setInstallationState(Product::eFactoryLibrary);

    logFormatted(eLogEvent, R"([FactoryLibrary] Content directory for "{}": "{}" - Version: {})",
                 library->getDisplayName(), library->getContentDir(), toFullString(library->getContentVersion()));
    logFormatted(eLogEvent, R"([FactoryLibrary] Product type for "{}": {} - Parent product ("{}"): {})",
                 library->getDisplayName(), typeNumber(*library), host.getDisplayName(), typeNumber(host));
    return library;
}

Product* ProductDB::createProduct(PA::SNPID const& snpid)
{
    log("ProductDB::createProduct", eLogEvent);
    if (auto* const existing = findDetectedProduct(snpid)) {
        return existing;
    }

    log("Product is not yet detected - creating new", eLogEvent);
    auto const* info = m_pProductInfoDB->getKnownProduct(snpid);
    if (!info) {
        log("Product to create is not known!", eLogError);
        return nullptr;
    }

    auto const isPresent = [this](auto const& member) { return findDetectedProduct(member.snpid) != nullptr; };
    if (info->isBundle() && std::ranges::none_of(info->getBundleMembers(), isPresent)) {
        log("No member of bundle to creaate found!", eLogError);
        return nullptr;
    }

    auto product = makeProduct(*info);
    product->setInstallationState(Product::eCreated);
    return &addProductImpl(std::move(product));
}

PA::eError ProductDB::createProductIfNonExistent(UPID const& upid)
{
    if (getProduct(upid)) {
        return PA::ERROR_NO_ERROR;
    }

    auto const* info = m_pProductInfoDB->getKnownProduct(upid);
    if (!info) {
        return PA::ERROR_PRODUCT_NOT_FOUND;
    }
    addProductImpl(makeProduct(*info));
    return PA::ERROR_NO_ERROR;
}

Product* ProductDB::findOrCreateProduct(UPID const& upid)
{
    auto* const existing = getProduct(upid);
    return existing ? existing : createUndetectedProduct(m_pProductInfoDB->getKnownProduct(upid));
}

Product* ProductDB::findOrCreateProduct(PA::SNPID const& snpid)
{
    auto* const existing = findDetectedProduct(snpid);
    return existing ? existing : createUndetectedProduct(m_pProductInfoDB->getKnownProduct(snpid));
}

Product* ProductDB::createUndetectedProduct(ProductInfo const* info)
{
    log("Product was not detected - creating new", eLogEvent);
    if (!info) {
        log("Product not known!", eLogError);
        return nullptr;
    }
    return &addProductToDB(makeProduct(*info));
}

PA::eError ProductDB::addProduct(PA::SNPID const& snpid, GP::FileName const& file, Product*& product)
{
    logFormatted(eLogStep, "ProductDB::addProduct: {}", file.getFull());
    VersionNumber version;
    auto const* info = checkProductLocationImpl(file, version);
    if (!info || !(snpid.isNull() || snpid == info->getSNPID())) {
        return PA::ERROR_INVALID_ARGUMENT;
    }

    auto added = makeProduct(*info);
    if (auto const result = added->createInstallation(file, version); result != PA::ERROR_NO_ERROR) {
        return result;
    }

    removeProduct(info->getSNPID());
    removeProductImpl(getProduct(info->getUPID()));
    product = &addProductToDB(std::move(added));
    return PA::ERROR_NO_ERROR;
}

PA::eError ProductDB::removeProduct(PA::SNPID const& snpid)
{
    logFormatted(eLogStep, "ProductDB::removeProduct: {}", snpid.value());
    auto const* product = snpid.isNull() ? nullptr : index().find(snpid, true);
    removeProductImpl(product);
    return product ? PA::ERROR_NO_ERROR : PA::ERROR_INVALID_ARGUMENT;
}

void ProductDB::removeProductImpl(Product const* product)
{
    index().eraseIf([&](Product const& candidate) { return &candidate == product; });
}

PA::eProductLocationValidity ProductDB::checkProductLocation(PA::SNPID const& snpid, GP::FileName const& file)
{
    VersionNumber version;
    auto const* info = checkProductLocationImpl(file, version);
    if (!info) {
        return PA::eLocationInvalid;
    }
    return snpid.isNull() || snpid == info->getSNPID() ? PA::eLocationValid : PA::eLocationWrongProduct;
}

PA::eProductLocationValidity ProductDB::checkProductLocation(UPID const& upid, GP::FileName const& file)
{
    VersionNumber version;
    auto const* info = checkProductLocationImpl(file, version);
    if (!info) {
        return PA::eLocationInvalid;
    }
    return upid == info->getUPID() ? PA::eLocationValid : PA::eLocationWrongProduct;
}

ProductInfo const* ProductDB::checkProductLocationImpl(GP::FileName const& file, VersionNumber& version)
{
    logFormatted(eLogStep, "ProductDB::checkProductLocationImpl: {}", file.getFull());
    if (!file.isFile() || file.getVolume().empty()) {
        logFormatted(eLogError, "Invalid monolith-file name: {}", file.getFull());
        return nullptr;
    }
    return getProductInfoFromPath(file, version);
}

ProductInfo const* ProductDB::getProductInfoFromPath(GP::FileName const& file, VersionNumber& version)
{
    ProductInfo const* info = nullptr;
    if (m_pProductInfoDB->readProductInfoMonolith(file, &info, version, true) && info) {
        if (m_services.scanMonolith) {
            m_services.scanMonolith(file);
        }
    } else if (m_pProductInfoDB->getProductInfoForPreT5Lib(file, info)) {
        version = kLegacyLibraryVersion;
    }
    return info;
}

void ProductDB::setRegistrySubKey(std::string const& subKey)
{
    if (EngineCfg::isUnitTestsMode()) {
        m_regSubKey = subKey;
    }
}

void ProductDB::redirectInstallDir(std::string const& dir)
{
    for (auto* product : index().inUPIDOrder()) {
        product->redirectInstallDir(dir);
    }
}

} // namespace QV::FY3
