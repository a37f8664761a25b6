#include "productdb/database/updates/UpdateFilter.h"

#include "productdb/common/ProductTypes.h"
#include "productdb/database/products/Product.h"

#include <boost/container_hash/hash.hpp>

#include <algorithm>
#include <array>
#include <span>

namespace QV::FY3 {

using qv::commons::UPID;
using qv::commons::VersionNumber;

namespace {

constexpr std::array collUpdatedTargets{PA::eTargetStandalone, PA::eTargetVST, PA::eTargetVST64, PA::eTargetRTAS,
                                        PA::eTargetAU,         PA::eTargetAAX, PA::eTargetAAX64, PA::eTargetVST3};

std::span<PA::eTarget const> targetsOf(Product const& product)
{
    auto const hasPlugins = product.getInfo().isApplicationOrPlugin();
    return std::span(collUpdatedTargets).first(hasPlugins ? collUpdatedTargets.size() : 1);
}

bool satisfies(VersionNumber const& version, UpdateInfo2::Dependency const& dependency)
{
    return dependency.target.isDefault() || dependency.target.doesApply(PA::eTargetStandalone, version);
}

/// Drivers, add-ons and documentation stay available in every version.
bool isReplacedByNewerVersions(PA::eDownloadType type)
{
    return type == PA::eDownloadTypeNewProduct || type == PA::eDownloadTypeUpdate || type == PA::eDownloadTypePlayer;
}

/// Hashes and compares downloads by their type and products: those that agree are versions of one another.
struct tSameSeries
{
    std::size_t operator()(UpdateInfo2 const* download) const
    {
        std::size_t seed = download->type;
        for (auto const& upid : download->products) {
            boost::hash_combine(seed, std::hash<UPID>()(upid));
        }
        return seed;
    }

    bool operator()(UpdateInfo2 const* left, UpdateInfo2 const* right) const
    {
        return left->type == right->type && left->products == right->products;
    }
};

/// The highest of a group of versions. A version with a build number equals the same one without, whatever the
/// build, so neither of the two kinds can speak for the other.
class HighestVersion
{
public:
    void add(VersionNumber const& version)
    {
        auto& highest = version.hasBuild ? m_withBuild : m_withoutBuild;
        highest = std::max(highest, version);
    }

    [[nodiscard]] bool exceeds(VersionNumber const& version) const
    {
        return m_withBuild > version || m_withoutBuild > version;
    }

private:
    VersionNumber m_withBuild{.hasBuild = true};
    VersionNumber m_withoutBuild;
};

} // namespace

UpdateDB::UpdateFilter::UpdateFilter(tIndex& downloads, InstalledProductsProvider const& installedProducts)
    : m_downloads(downloads)
    , m_installedProducts(installedProducts)
{
}

void UpdateDB::UpdateFilter::postProcessUpdateList()
{
    log("UpdateDB::UpdateFilter::postProcessUpdateList", eLogStep);
    removeInapplicable();
    removeOutdated();
    removeUnresolvable();
}

template <typename Check>
void UpdateDB::UpdateFilter::runStep(int step, Check const& passes)
{
    for (auto entry = m_downloads.begin(); entry != m_downloads.end();) {
        auto const& download = *entry->second;
        logFormatted(eLogDetail, "Processing step {}: {}", step, download.title);
        if (passes(download)) {
            logFormatted(eLogTrace, "Update is feasible (step {})", step);
            ++entry;
        } else {
            entry = m_downloads.erase(entry);
        }
    }
}

void UpdateDB::UpdateFilter::removeInapplicable()
{
    auto const isMet = [this](auto const& requirement) { return isInstalled(requirement); };
    runStep(1, [&](UpdateInfo2 const& download) {
        return expect(std::ranges::all_of(download.requirements, isMet), "Requirements for update not fulfilled",
                      eLogTrace)
               && expect(download.type != PA::eDownloadTypeUpdate || updatesAnOlderInstallation(download),
                         "Installed version equal or higher than update version", eLogTrace);
    });
}

void UpdateDB::UpdateFilter::removeOutdated()
{
    // Keyed by the first record of each series, which stays alive in the database even when it is erased here.
    std::unordered_map<UpdateInfo2 const*, HighestVersion, tSameSeries, tSameSeries> highest(m_downloads.size());
    for (auto const& [id, download] : m_downloads) {
        if (isReplacedByNewerVersions(download->type)) {
            highest[download.get()].add(download->version);
        }
    }

    runStep(2, [&](UpdateInfo2 const& download) {
        auto const isOutdated =
            isReplacedByNewerVersions(download.type) && highest.at(&download).exceeds(download.version);
        return expect(!isOutdated, "Update w/ higher version found", eLogTrace);
    });
}

auto UpdateDB::UpdateFilter::downloadsOfDependencies() const -> tDownloadsByProduct
{
    tDownloadsByProduct downloadsByProduct;
    for (auto const& [id, download] : m_downloads) {
        for (auto const& dependency : download->dependencies) {
            downloadsByProduct.try_emplace(dependency.upid);
        }
    }
    for (auto const& [id, download] : m_downloads) {
        for (auto const& upid : download->products) {
            if (auto const needed = downloadsByProduct.find(upid); needed != downloadsByProduct.end()) {
                needed->second.push_back(id);
            }
        }
    }
    return downloadsByProduct;
}

void UpdateDB::UpdateFilter::removeUnresolvable()
{
    auto const downloadsByProduct = downloadsOfDependencies();
    auto const isResolvable = [&](auto const& dependency) {
        return isInstalled(dependency) || isDownloadable(dependency, downloadsByProduct);
    };
    runStep(3, [&](UpdateInfo2 const& download) {
        return expect(std::ranges::all_of(download.dependencies, isResolvable), "Unresolvable dependency", eLogError);
    });
}

bool UpdateDB::UpdateFilter::isInstalled(UpdateInfo2::Dependency const& dependency) const
{
    auto const* const product = m_installedProducts(dependency.upid);
    return product && satisfies(product->getInstalledVersion(PA::eTargetHighestVersion), dependency);
}

bool UpdateDB::UpdateFilter::isDownloadable(UpdateInfo2::Dependency const& dependency,
                                            tDownloadsByProduct const& downloadsByProduct) const
{
    return std::ranges::any_of(downloadsByProduct.at(dependency.upid), [&](auto const& id) {
        auto const entry = m_downloads.find(id);
        return entry != m_downloads.end() && satisfies(entry->second->version, dependency);
    });
}

bool UpdateDB::UpdateFilter::updatesAnOlderInstallation(UpdateInfo2 const& update) const
{
    auto const* const product = update.products.empty() ? nullptr : m_installedProducts(*update.products.begin());
    if (!product) {
        return false;
    }

    int installedTargets = 0;
    bool hasOlderRTAS = false;
    for (auto const target : targetsOf(*product)) {
        auto const version = product->getInstalledVersion(target);
        if (isNull(version)) {
            continue;
        }
        ++installedTargets;
        if (version < update.version) {
            logFormatted(eLogDetail, "Installed version for target {} is < update version", std::uint32_t{target});
            if (target != PA::eTargetRTAS) {
                return true;
            }
            hasOlderRTAS = true;
        }
    }

    // An update may leave an RTAS binary behind, which alone must not keep offering that update.
    return hasOlderRTAS && installedTargets == 1;
}

bool UpdateDB::UpdateFilter::expect(bool passed, char const* reason, unsigned int level) const
{
    if (!passed) {
        log(reason, level);
    }
    return passed;
}

} // namespace QV::FY3
