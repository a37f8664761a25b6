/*
 * Answers which installed host applications carry a given id and which installed products a host
 * can offer. The version lookups all go through the overload that collects pairs of product and
 * plug-in target; the others reduce its answer to UPIDs, to the newest host or to the hosts that
 * suit one product.
 */
#include "productdb/database/products/ProductDB.h"

#include "productdb/database/rules/AuthAppIDManager.h"

#include <algorithm>
#include <array>

namespace QV::FY3 {
namespace {

/// The formats in which a host application counts, the preferred one first.
constexpr std::array collHostTargets{PA::eTargetVST64, PA::eTargetVST, PA::eTargetAU, PA::eTargetVST3};

qv::commons::VersionNumber versionOf(ProductDB::tHostTargets::value_type const& host)
{
    // Reads the version of the target that was picked, not the highest one of the product, so
    // hosts are compared by what matched the range.
    return host.first->getInstalledVersion(host.second);
}

} // namespace

void ProductDB::getInstalledAuthApps(unsigned int hostId, VersionSpecifier const& range, tHostTargets& hosts) const
{
    for (auto* product : index().withAuthAppID(hostId)) {
        // The first format that fits wins. With a range from 5.0, a host with VST64 4.2 and VST3
        // 5.1 is reported as VST3; one with only a standalone version is not reported.
        auto const target = std::ranges::find_if(collHostTargets, [&](PA::eTarget candidate) {
            auto const version = product->getInstalledVersion(candidate);
            return !isNull(version) && range.checkVersion(version);
        });
        if (target != collHostTargets.end()) {
            hosts.emplace_back(product, *target);
        }
    }
}

void ProductDB::getInstalledAuthApps(unsigned int hostId, VersionNumber const& lowest, std::vector<UPID>& hosts) const
{
    log("ProductDB::getInstalledAuthApps", eLogStep);
    tHostTargets found;
    getInstalledAuthApps(hostId, VersionSpecifier(lowest, {}), found);

    hosts.clear();
    for (auto const& [product, target] : found) {
        hosts.push_back(product->getUPID());
    }
}

Product* ProductDB::getInstalledAuthApp(unsigned int hostId, VersionNumber const& lowest) const
{
    // Without this check, products whose record carries `eAuthAppNone` could be answered as hosts.
    if (hostId == eAuthAppNone) {
        return nullptr;
    }

    tHostTargets found;
    getInstalledAuthApps(hostId, VersionSpecifier(lowest, {}), found);
    // Among equal versions the first one found is kept.
    return found.empty() ? nullptr : std::ranges::max_element(found, {}, versionOf)->first;
}

void ProductDB::getRelevantProducts(unsigned int hostId, VersionNumber const& hostVersion, std::vector<UPID>& products,
                                    bool includeSuperseded) const
{
    log("ProductDB::getRelevantProducts", eLogStep);
    products.clear();
    for (auto const* product : index().inDisplayNameOrder()) {
        if (product->isReallyInstalled(true) && product->isRelevant(hostId, hostVersion)
            && (includeSuperseded || !product->isSuperseded())) {
            products.push_back(product->getUPID());
        }
    }
}

PA::eError ProductDB::getInstalledAuthAppsForProduct(UPID const& upid, std::vector<UPID>& hosts) const
{
    log("ProductDB::getInstalledAuthAppsForProduct", eLogStep);
    auto const* product = getProduct(upid);
    // Cleared before the check, so that the caller holds no old hosts after an error.
    hosts.clear();
    std::vector<unsigned int> hostIds;
    if (!product || !product->getRelevances(hostIds)) {
        return PA::ERROR_INVALID_ARGUMENT;
    }

    for (auto const hostId : hostIds) {
        tHostTargets found;
        getInstalledAuthApps(hostId, VersionSpecifier(), found);
        for (auto const& host : found) {
            // The host is judged by the version of its preferred format alone, even when another
            // of its formats has a different version.
            if (product->isRelevant(hostId, versionOf(host))) {
                hosts.push_back(host.first->getUPID());
            }
        }
    }
    return PA::ERROR_NO_ERROR;
}

} // namespace QV::FY3
