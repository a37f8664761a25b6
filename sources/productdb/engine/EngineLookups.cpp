#include "productdb/engine/EngineQuery.h"

#include "productdb/database/conditions/XMLValues.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "productdb/database/products/ProductDB.h"

namespace QV::FY3 {

PA::eError Engine::enterProducts(bool wait) const
{
    return m_initialized && !m_productsScanned ? PA::ERROR_PRODUCT_SCAN_NOT_DONE : passProductGate(wait);
}

PA::eError Engine::passProductGate(bool wait) const
{
    if (!m_initialized) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    return m_productGate.pass(wait) ? PA::ERROR_NO_ERROR : PA::ERROR_ENGINE_BUSY;
}

void Engine::logCall(char const* name, UPID const& upid) const
{
    if (isLogged(eLogCall)) {
        logFormatted(eLogCall, "Engine::{} (UPID={})", name, toString(upid));
    }
}

template <typename Find>
PA::eError Engine::lookUp(LockedProduct& product, bool wait, Find const& find) const
{
    // What the caller still holds of an earlier look-up includes the mutex, which must not be held at the gate.
    product = {};
    if (auto const error = enterProducts(wait)) {
        return error;
    }
    auto products = m_productDB.lock();
    Product* const found = find(*products);
    product = std::move(products).narrow(found);
    return product ? PA::ERROR_NO_ERROR : PA::ERROR_PRODUCT_NOT_FOUND;
}

PA::eError Engine::getProduct(UPID const& upid, LockedProduct& product, bool wait)
{
    logCall("getProduct", upid);
    return lookUp(product, wait, [&](ProductDB& products) {
        return products.createProductIfNonExistent(upid) == PA::ERROR_NO_ERROR ? products.getProduct(upid) : nullptr;
    });
}

PA::eError Engine::getProduct(SNPID const& snpid, LockedProduct& product, bool wait)
{
    logFormatted(eLogCall, "Engine::getProduct (SNPID={})", snpid.toString());
    auto const error = lookUp(product, wait, [&](ProductDB& products) { return products.findOrCreateProduct(snpid); });
    return error == PA::ERROR_PRODUCT_NOT_FOUND ? PA::ERROR_UNKNOWN : error;
}

PA::eError Engine::createProduct(SNPID const& snpid, LockedProduct& product)
{
    log("Engine::createProduct", eLogCall);
    product = {};
    if (auto const error = passProductGate(true)) {
        return error;
    }
    auto products = m_productDB.lock();
    auto* const created = products->createProduct(snpid);
    product = std::move(products).narrow(created);
    return product ? PA::ERROR_NO_ERROR : PA::ERROR_INVALID_ARGUMENT;
}

PA::eError Engine::getDetectedProduct(UPID const& upid, LockedProduct& product, bool wait) const
{
    logCall("getDetectedProduct", upid);
    return lookUp(product, wait, [&](ProductDB const& products) { return products.getProduct(upid); });
}

PA::eError Engine::getDetectedProduct(SNPID const& snpid, LockedProduct& product, bool wait) const
{
    logFormatted(eLogCall, "Engine::getDetectedProduct (SNPID={})", snpid.toString());
    return lookUp(product, wait, [&](ProductDB const& products) { return products.findDetectedProduct(snpid); });
}

PA::eError Engine::getInstalledProduct(UPID const& upid, LockedProduct& product, bool wait) const
{
    logCall("getInstalledProduct", upid);
    return lookUp(product, wait, [&](ProductDB const& products) { return ifInstalled(products.getProduct(upid)); });
}

PA::eError Engine::getInstalledProduct(SNPID const& snpid, LockedProduct& product, bool wait) const
{
    logFormatted(eLogCall, "Engine::getInstalledProduct {}", snpid.toString());
    return lookUp(product, wait,
                  [&](ProductDB const& products) { return ifInstalled(products.findDetectedProduct(snpid)); });
}

PA::eError Engine::getNumInstalledProducts(unsigned long& count, bool getSuperseded, bool wait) const
{
    logFormatted(eLogCall, "Engine::getNumInstalledProducts (getSuperseded={})", getSuperseded);
    if (auto const error = enterProducts(wait)) {
        return error;
    }
    count = m_productDB.lock()->getNumInstalledProducts(getSuperseded);
    return PA::ERROR_NO_ERROR;
}

PA::eError Engine::getInstalledAuthApp(unsigned int appID, LockedProduct& app, VersionNumber const& minVersion,
                                       bool wait) const
{
    logFormatted(eLogCall, "Engine::getInstalledAuthApp (appID={0}; min-version={1})", appID, toFullString(minVersion));
    return lookUp(app, wait, [&](ProductDB const& products) {
        return ifInstalled(products.getInstalledAuthApp(appID, minVersion));
    });
}

PA::eError Engine::getInstalledAuthApps(unsigned int appID, VersionNumber minVersion, std::vector<UPID>& apps) const
{
    logFormatted(eLogCall, "Engine::getInstalledAuthApps (appID={0}; min-version={1})", appID,
                 toFullString(minVersion));
    if (auto const error = enterProducts(true)) {
        return error;
    }
    minVersion.build = 0;
    minVersion.hasBuild = true;
    m_productDB.lock()->getInstalledAuthApps(appID, minVersion, apps);
    return PA::ERROR_NO_ERROR;
}

PA::eError Engine::getRelevantProducts(unsigned int appID, VersionNumber const& version, std::vector<UPID>& products,
                                       bool getSuperseded) const
{
    logFormatted(eLogCall, "Engine::getRelevantProducts (AuthAppID={0}, getSuperseded={1})", appID, getSuperseded);
    if (auto const error = enterProducts(true)) {
        return error;
    }
    m_productDB.lock()->getRelevantProducts(appID, version, products, getSuperseded);
    return PA::ERROR_NO_ERROR;
}

PA::eError Engine::getAuthAppFileExt(unsigned int appID, unsigned int familyVersion, std::string& extension,
                                     bool wait) const
{
    log("Engine::getAuthAppFileExt", eLogCall);
    if (m_initialized && !m_infosLoaded) {
        return PA::ERROR_INFO_SCAN_NOT_DONE;
    }
    if (auto const error = passProductGate(wait)) {
        return error;
    }
    auto const lock = m_productDB.lock();
    auto const* app = m_productInfoDB->getKnownAuthApp(appID, familyVersion);
    extension = app ? app->getFileExtension() : std::string();
    return app ? PA::ERROR_NO_ERROR : PA::ERROR_INVALID_ARGUMENT;
}

PA::eError Engine::productGetInstalledAuthApps(UPID const& upid, std::vector<UPID>& apps) const
{
    logCall("productGetInstalledAuthApps", upid);
    auto const products = m_productDB.lock();
    return products ? products->getInstalledAuthAppsForProduct(upid, apps) : PA::ERROR_NOT_INITIALIZED;
}

PA::eError Engine::productIsCompatible(UPID const& upid, unsigned int appID, bool& result, bool wait) const
{
    result = false;
    return queryProduct(nullptr, upid, wait, [&](Product const& product) {
        if (!product.getInfo().isContentLike()) {
            return PA::ERROR_INVALID_ARGUMENT;
        }
        auto const* host = ifInstalled(m_productDB.lock()->getInstalledAuthApp(appID, {}));
        if (!host) {
            return PA::ERROR_PRODUCT_NOT_FOUND;
        }
        result = product.isRelevant(appID, host->getInstalledVersion(PA::eTargetStandalone));
        logFormatted(eLogDetail, "productIsCompatible: {}", result);
        return PA::ERROR_NO_ERROR;
    });
}

PA::eError Engine::productHasHalvexContent(UPID const& upid, unsigned int appID, VersionNumber const& version,
                                           bool& result) const
{
    logFormatted(eLogCall, "Engine::productHasHalvexContent (UPID={0}, AuthAppID={1})", toString(upid), appID);
    result = false;
    return testProduct("productHasHalvexContent", upid, result, true,
                       [&](Product const& product) { return product.hasHalvexContent(appID, version); });
}

PA::eError Engine::productHasHalvexContentForVersionsFrom(UPID const& upid, unsigned int appID,
                                                          VersionNumber const& version, bool& result) const
{
    logFormatted(eLogCall, "Engine::productHasHalvexContentForVersionsFrom (UPID={0}, AuthAppID={1})", toString(upid),
                 appID);
    result = false;
    return testProduct("productHasHalvexContentForVersionsFrom", upid, result, true,
                       [&](Product const& product) { return product.hasHalvexContentForVersionsFrom(appID, version); });
}

} // namespace QV::FY3
