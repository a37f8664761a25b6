/*
 * Each query first merges the current downloads and installed products into a container that only
 * `reset` empties, then answers from that container, so an entry outlives the condition that
 * brought it in. The query for updates makes two passes: the first adds entries, the second
 * revises those that were listed as broken. Partner libraries go another way: the caller supplies
 * the candidates, and the container only remembers which of them were offered while not installed.
 */
#include "client/productstate/relevant/RealRelevantProductsModel.h"

#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/installed/InstalledProductsModel.h"

namespace qv::cloud::client {
namespace {

/// A version that could not be read is older than any.
bool isNewer(ProductDownload const& update, InstalledProduct const& installed)
{
    // Strictly newer: with 1.2 installed, a download of 1.2 adds no entry.
    return update.version() > installed.version;
}

} // namespace

RealRelevantProductsModel::RealRelevantProductsModel(ProductDownloadsModel const& downloads,
                                                     InstalledProductsModel const& installedProducts,
                                                     ProductInstallationsModel const& installations)
    : m_downloads(downloads)
    , m_installedProducts(installedProducts)
    , m_installations(installations)
{
}

QVector<RelevantProduct> RealRelevantProductsModel::relevantProductsForNotInstalled()
{
    updateProductsForNotInstalled();
    return m_notInstalled.products();
}

QVector<RelevantProduct> RealRelevantProductsModel::relevantProductsForAvailableUpdates()
{
    availableUpdatesAddProducts();
    availableUpdatesUpdateProductsThatGotFixed();
    return m_availableUpdates.products();
}

// An installation's record lasts for the whole run, past the account that made it, so it is asked only of a library
// that this account was offered.
QVector<commons::UPID> RealRelevantProductsModel::relevantPartnerProducts(QVector<commons::UPID> const& partnerProducts)
{
    QVector<commons::UPID> relevant;
    // Given A, which is missing, B, which was offered here and then installed with a record, and
    // C, which was installed from the start, the result is A, B.
    for (auto const& upid : partnerProducts) {
        if (!m_installedProducts.productWithUpid(upid)) {
            m_partnerProducts.addIfNotThere({.upid = upid});
            relevant.append(upid);
        } else if (m_partnerProducts.contains(upid)
                   && m_installations.get(upid).status != ProductInstallation::Status::None) {
            relevant.append(upid);
        }
    }
    return relevant;
}

void RealRelevantProductsModel::reset()
{
    m_notInstalled.clear();
    m_availableUpdates.clear();
    m_partnerProducts.clear();
}

void RealRelevantProductsModel::updateProductsForNotInstalled()
{
    auto const upids = m_downloads.downloadsOfType(ProductDownload::FullProduct);
    for (auto const& upid : upids) {
        if (!m_installedProducts.productWithUpid(upid)) {
            m_notInstalled.addIfNotThere({.upid = upid, .isUpdate = false, .isIntact = true});
        }
    }
}

void RealRelevantProductsModel::availableUpdatesAddProducts()
{
    auto const upids = m_downloads.downloadsOfType(ProductDownload::Update);
    for (auto const& upid : upids) {
        auto const installed = m_installedProducts.productWithUpid(upid);
        // The model keeps an update that was offered earlier, also once it has been installed.
        if (installed && isNewer(m_downloads.updateDownload(upid, {}).download, *installed)) {
            // An intact product enters with both flags true, a broken one with both false, which
            // is what the second pass looks for.
            bool const intact = !installed->hasBrokenLocation();
            m_availableUpdates.addIfNotThere({.upid = upid, .isUpdate = intact, .isIntact = intact});
        }
    }
}

void RealRelevantProductsModel::availableUpdatesUpdateProductsThatGotFixed()
{
    // A copy, so the replacements below do not disturb the loop.
    auto const listed = m_availableUpdates.products();
    for (auto const& product : listed) {
        if (product.isIntact) {
            continue;
        }
        auto const installed = m_installedProducts.productWithUpid(product.upid);
        // Gone or still broken: the entry stays as it is, and the next query looks at it again.
        if (!installed || installed->hasBrokenLocation()) {
            continue;
        }

        // A product that we reinstalled keeps the row that shows how that went.
        bool const fixedElsewhere = m_installations.get(product.upid).status == ProductInstallation::Status::None;
        // With no installation on record the row turns into an update; otherwise `isUpdate` stays
        // false and the full product's row remains. Either way the entry is now intact, so later
        // passes skip it.
        m_availableUpdates.updateOrAdd({.upid = product.upid, .isUpdate = fixedElsewhere, .isIntact = true});
    }
}

} // namespace qv::cloud::client
