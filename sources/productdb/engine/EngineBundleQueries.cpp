#include "productdb/engine/EngineQuery.h"

#include "productdb/database/info/ProductInfoDB.h"
#include "productdb/database/products/ProductDB.h"

#include <algorithm>

namespace QV::FY3 {

PA::eError Engine::productIsBundle(UPID const& upid, bool& result, bool wait) const
{
    logCall("productIsBundle", upid);
    result = false;
    return testProduct("productIsBundle", upid, result, wait,
                       [](Product const& product) { return product.getInfo().isBundle(); });
}

PA::eError Engine::productIsInstalledAsBundleMember(UPID const& upid, bool& result, bool wait) const
{
    return queryProduct("productIsInstalledAsBundleMember", upid, wait,
                        [&](Product const& product) { result = product.getBundleParent() != nullptr; });
}

PA::eError Engine::productIsPartOfBundle(UPID const& upid, SNPID const& bundle, bool& result, bool wait) const
{
    return queryProduct("productIsPartOfBundle", upid, wait, [&](Product const& product) {
        auto const* parent = product.getBundleParent();
        result = parent && parent->getInfo().getSNPID() == bundle;
    });
}

PA::eError Engine::productGetBundleParentID(UPID const& upid, SNPID& bundle, bool wait) const
{
    return queryProduct("productGetBundleParentID", upid, wait, [&](Product const& product) {
        auto const* parent = product.getBundleParent();
        if (!parent) {
            return PA::ERROR_INVALID_ARGUMENT;
        }
        bundle = parent->getInfo().getSNPID();
        return PA::ERROR_NO_ERROR;
    });
}

PA::eError Engine::productGetBundleMembers(UPID const& bundle, std::vector<UPID>& members, bool wait)
{
    return queryProduct("productGetBundleMembers", bundle, wait, [&](Product const&) {
        auto const* info = m_productInfoDB->getKnownProduct(bundle);
        members.clear();
        if (!info) {
            return PA::ERROR_PRODUCT_NOT_FOUND;
        }
        if (!info->isBundle()) {
            return PA::ERROR_NO_ERROR;
        }

        auto const products = m_productDB.lock();
        for (auto const& declared : info->getBundleMembers()) {
            if (auto const* member = m_productInfoDB->getKnownProduct(declared.snpid)) {
                members.push_back(member->getUPID());
                // The caller's handles of the members only answer while there is a product behind them.
                if (products->createProductIfNonExistent(member->getUPID()) != PA::ERROR_NO_ERROR) {
                    return PA::ERROR_UNKNOWN;
                }
            }
        }
        return PA::ERROR_NO_ERROR;
    });
}

PA::eError Engine::productGetPartsOfBundle(UPID const& bundle, std::vector<UPID>& parts, bool wait) const
{
    return queryProduct("productGetPartsOfBundle", bundle, wait, [&](Product const& product) {
        parts.clear();
        auto const products = m_productDB.lock();
        for (auto const& declared : product.getFlavour().getBundleMembers()) {
            if (auto const* part = ifInstalled(products->findDetectedProduct(declared.snpid))) {
                parts.push_back(part->getUPID());
            }
        }
    });
}

PA::eError Engine::productGetBundleMemberFlavourName(UPID const& bundle, UPID const& member, std::string& name,
                                                     bool /*wait*/) const
{
    logFormatted(eLogCall, "Engine::productGetBundleMemberFlavourName (bundleId={0}, bundleMemberId={1})",
                 toString(bundle), toString(member));
    auto const lock = m_productDB.lock();
    if (!lock) {
        return PA::ERROR_NOT_INITIALIZED;
    }
    auto const* info = m_productInfoDB->getKnownProduct(bundle);
    if (!info) {
        return PA::ERROR_PRODUCT_NOT_FOUND;
    }
    if (!info->isBundle()) {
        return PA::ERROR_INVALID_ARGUMENT;
    }

    for (auto const& declared : info->getBundleMembers()) {
        if (auto const* known = m_productInfoDB->getKnownProduct(declared.snpid); known && known->getUPID() == member) {
            auto const& flavours = known->getFlavours();
            auto const flavour = std::ranges::find(flavours, declared.snpid, &ProductFlavour::getSNPID);
            name = flavour != flavours.end() ? flavour->getName() : known->getName();
            return PA::ERROR_NO_ERROR;
        }
    }
    return PA::ERROR_PRODUCT_NOT_FOUND;
}

} // namespace QV::FY3
