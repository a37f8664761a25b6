#include "productdb/engine/EngineQuery.h"

#include "productdb/database/products/ProductDB.h"

namespace QV::FY3 {

template <typename Id>
PA::eError Engine::checkProductLocationImpl(Id const& id, std::string const& path,
                                            PA::eProductLocationValidity& validity)
{
    log("Engine::checkProductLocationImpl", eLogCall);
    if (auto const error = enterProducts(true)) {
        return error;
    }
    validity = m_productDB.lock()->checkProductLocation(id, GP::FileName(path));
    return PA::ERROR_NO_ERROR;
}

PA::eError Engine::checkProductLocation(UPID const& upid, std::string const& path,
                                        PA::eProductLocationValidity& validity)
{
    return checkProductLocationImpl(upid, path, validity);
}

PA::eError Engine::checkProductLocation(SNPID const& snpid, std::string const& path,
                                        PA::eProductLocationValidity& validity)
{
    return checkProductLocationImpl(snpid, path, validity);
}

PA::eError Engine::addProduct(SNPID const& snpid, std::string const& path, UPID& upid, bool wait)
{
    log("Engine::addProduct", eLogCall);
    if (auto const error = passProductGate(wait)) {
        return error;
    }
    auto const products = m_productDB.lock();
    Product* product = nullptr;
    auto const error = products->addProduct(snpid, GP::FileName(path), product);
    if (!error && product) {
        upid = product->getUPID();
    }
    return error;
}

PA::eError Engine::addProducts(std::string const& path, std::vector<UPID>& added, bool wait)
{
    log("Engine::addProducts", eLogCall);
    if (auto const error = passProductGate(wait)) {
        return error;
    }
    GP::FileName const file(path);
    if (!file.isFile()) {
        return PA::ERROR_NOT_IMPLEMENTED;
    }
    auto const products = m_productDB.lock();
    Product* product = nullptr;
    auto const error = products->addProduct(SNPID(), file, product);
    if (!error && product) {
        added.push_back(product->getUPID());
    }
    return error;
}

/// Keeps the gate closed meanwhile, because a change waits for the helper tool.
template <typename Change>
PA::eError Engine::changeProduct(UPID const& upid, bool wait, Change const& change)
{
    auto const gate = m_productGate.hold(wait);
    if (!gate) {
        return PA::ERROR_ENGINE_BUSY;
    }
    auto const products = m_productDB.lock();
    auto* const product = ifInstalled(products->getProduct(upid));
    return product ? change(*product) : PA::ERROR_PRODUCT_NOT_FOUND;
}

PA::eError Engine::productSetInstallDir(UPID const& upid, PA::eTarget target, std::string const& dir, bool wait)
{
    logCall("productSetInstallDir", upid);
    if (!m_initialized) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    if (target != PA::eTargetStandalone && target != PA::eTargetVST && target != PA::eTargetVST64) {
        return PA::ERROR_INVALID_ARGUMENT;
    }
    return changeProduct(upid, wait,
                         [&](Product& product) { return product.setInstallDir(target, dir, Product::eWrite); });
}

PA::eError Engine::productSetContentDir(UPID const& upid, std::string const& dir, bool wait)
{
    logCall("productSetContentDir", upid);
    if (!m_initialized) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    return changeProduct(upid, wait, [&](Product& product) { return product.setContentDir(dir, Product::eWrite); });
}

} // namespace QV::FY3
