/*
 * Detects installed products from the known records and relates them to each other. A full scan
 * has a fixed order: scan each record, hand members to bundles, settle products that were only
 * detected, erase what is not installed, then process supersessions. Each step relies on the
 * installation states that the earlier ones have written. The scan of a single product runs the
 * detection alone.
 */
#include "productdb/database/products/ProductDB.h"

#include "productdb/database/info/ProductInfoDB.h"

#include <algorithm>
#include <tuple>

namespace QV::FY3 {
namespace {

/// From the smallest bundle to the largest.
struct tBundleSorter
{
    // Value decides first, then name, then UPID, so bundles of equal value still have a fixed
    // order and members end up in the same bundle on each scan.
    bool operator()(Product const* left, Product const* right) const
    {
        return key(left->getInfo()) < key(right->getInfo());
    }

    // The tuple refers to the record's own name and UPID, so it must not outlive the record.
    static std::tuple<std::int32_t, std::string const&, qv::commons::UPID const&> key(ProductInfo const& info)
    {
        return {info.getValue(), info.getName(), info.getUPID()};
    }
};

} // namespace

void ProductDB::scanInstalledProducts(tProgressCallback const& progress)
{
    log("ProductDB::scanInstalledProducts", eLogStep);
    auto const records = m_pProductInfoDB->getKnownProductsByName();
    for (std::size_t count = 0; count < records.size(); ++count) {
        scanProductImpl(*records[count]);
        // Reports after the record is done, with its index from zero: three records give 0, 1 and
        // 2 of 3, never 3 of 3.
        if (progress) {
            progress(records[count]->getName(),
                     std::make_unique<PA::tProgressData>(PA::tProgressData{count, records.size()}));
        }
    }

    // Has to come before the erasing, because a bundle without a folder stays at `eMightBeBundle`
    // until its members have been counted.
    assignBundleMembers();
    settleDetectedProducts();
    // Products in state `eCreated` go as well, so pointers to them end here.
    index().eraseIf([](Product const& product) {
        auto const state = product.getInstallationState();
        return state == Product::eNotInstalled || state == Product::eCreated;
    });
    // Runs on what is left, so that no erased product supersedes another or is superseded.
    processSupersessions();
}

void ProductDB::scanForInstalledProduct(PA::SNPID const& snpid)
{
    scanKnownProduct([&] { return m_pProductInfoDB->getKnownProduct(snpid); });
}

void ProductDB::scanForInstalledProduct(UPID const& upid)
{
    scanKnownProduct([&] { return m_pProductInfoDB->getKnownProduct(upid); });
}

// Takes a function instead of a record because the lookup is repeated after the shared folder has
// been read.
void ProductDB::scanKnownProduct(std::function<ProductInfo const*()> const& findRecord)
{
    // An installer may have brought the product's information along.
    if (GP::FileName folder; !findRecord() && m_locations.getFYFileLocation(eFYLocationSharedDir, folder)) {
        m_pProductInfoDB->loadProductInfosFromDirectory(folder, ProductInfoDB::eReadModeUpdate);
    }

    if (auto const* info = findRecord()) {
        scanProductImpl(*info);
    }
}

void ProductDB::scanProductImpl(ProductInfo const& info)
{
    auto const snpid = info.getSNPID();
    // A null SNPID identifies nothing, so such a product is looked up by UPID. A product that is
    // already present is rescanned in place and stays stored even if the scan finds it gone, which
    // keeps pointers to it valid.
    if (auto* const existing = snpid.isNull() ? getProduct(info.getUPID()) : findDetectedProduct(snpid)) {
        existing->scanProductInstallation();
        return;
    }

    auto product = makeProduct(info);
    product->scanProductInstallation();
    // Lets the provisional states `eDetected` and `eMightBeBundle` through as well; the later
    // steps of a full scan decide about them.
    if (product->getInstallationState() != Product::eNotInstalled) {
        addProductImpl(std::move(product));
    }
}

void ProductDB::assignBundleMembers()
{
    log("ProductDB::assignBundleMembers", eLogStep);
    auto bundles = index().inUPIDOrder();
    std::erase_if(bundles, [](Product const* product) { return !product->getInfo().isBundle(); });

    // A member moves on to each later bundle that declares it, and so ends up in the largest.
    std::ranges::sort(bundles, tBundleSorter());
    for (auto* bundle : bundles) {
        assignBundleMembers(*bundle);
    }

    // Counting waits until all bundles have taken their members. If bundles of value 100 and 300
    // share their only member, the larger one holds it in the end and the smaller one counts as
    // not installed, unless it is a legacy bundle.
    for (auto* bundle : bundles) {
        bool const isInstalled = bundle->getNumInstalledBundleMembers() != 0 || bundle->isLegacyBundle();
        if (!isInstalled) {
            logFormatted(eLogDetail, "No bundle members detected for {}", bundle->getInfo().getInternalName());
        }
        // Replaces whatever state the scan gave the bundle, even one that rested on a folder.
        bundle->setInstallationState(isInstalled ? Product::eInstalled : Product::eNotInstalled);
    }
}

void ProductDB::assignBundleMembers(Product& bundle)
{
    logFormatted(eLogStep, "ProductDB::assignBundleMembers: {}", bundle.getDisplayName());
    for (auto const& member : bundle.getFlavour().getBundleMembers()) {
        assignBundleMember(bundle, member);
    }
}

void ProductDB::assignBundleMember(Product& bundle, ProductInfoBase::BundleMember const& member)
{
    logFormatted(eLogStep, "ProductDB::assignBundleMember: {}", member.text);
    if (auto* const product = findDetectedProduct(member.snpid)) {
        logFormatted(eLogDetail, "assigning member to bundle: {}", product->getDisplayName());
        bundle.addBundleMember(product);
    }
}

void ProductDB::settleDetectedProducts()
{
    auto const products = index().inUPIDOrder();
    // Looks at the host mode only, whatever the state of that product. An engine that was merely
    // detected needs such a host beside it to remain.
    bool const hasHostApplication = std::ranges::any_of(products, [](Product const* product) {
        return product->getInfo().getHostMode() == ProductInfo::eHostModeHost;
    });
    for (auto* product : products) {
        if (product->getInstallationState() == Product::eDetected) {
            product->setInstallationState(hasHostApplication ? Product::eDetectedWithHost : Product::eNotInstalled);
        }
    }
}

void ProductDB::processSupersessions()
{
    auto const versionOf = [](Product const* product) {
        return product->getInstalledVersion(PA::eTargetHighestVersion);
    };
    auto const products = index().inUPIDOrder();
    for (auto* product : products) {
        if (!product->isReallyInstalled(false)) {
            continue;
        }
        for (auto const& [upid, rule] : product->getSupersessions().getRules()) {
            auto* const other = getProduct(upid);
            // A rule can name a product that is not present, hence the null check before its
            // version is read.
            if (other && product->hasSupersessionRule(upid, versionOf(product), versionOf(other))) {
                product->addSupersededProduct(other);
            }
        }
    }

    // A second pass, so that every product has its superseded products assigned before the first
    // one is processed.
    for (auto* product : products) {
        product->processSupersessions();
    }
}

} // namespace QV::FY3
