#include "client/productlists/SyncDownloadsConnector.h"

#include "client/common/Conversions.h"
#include "client/productlibrary/IEasyPAL.h"
#include "client/productlists/DeployableProductsAvailableCheck.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/downloads/RelevantFullProductDownloads.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/installed/InstalledProductsModel.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "client/productstate/products/ProductsModel.h"
#include "client/productstate/relevant/RelevantProductsModel.h"

#include <QDebug>
#include <QSet>

#include <utility>

namespace qv::cloud::client {

namespace {

using Download = DownloadListModel::Download;

/// `type` is that of the download that the row was built from. The row of a medium's product with an update on top of
/// it ends with the status of that update.
bool isFinished(Download const& row, ProductDownload::eType type)
{
    switch (type) {
    case ProductDownload::FullProduct:
    case ProductDownload::Player:
        return row.status == DownloadListModel::FullProductInstallSuccessStatus
               || (row.deploymentSource == DownloadListModel::MediaAndUpdateDownloadDeploymentSource
                   && row.status == DownloadListModel::UpdateInstallSuccessStatus);
    case ProductDownload::Update:
        return row.status == DownloadListModel::UpdateInstallSuccessStatus;
    default:
        return false;
    }
}

ProductsByUpid indexByUpid(ProductsList const& products)
{
    ProductsByUpid index;
    index.reserve(products.size());
    for (auto const& product : products) {
        index.insert(product.upid(), product);
    }
    return index;
}

/// A list works this out by itself, but only after it has reported the row as it was sent. A card would then lose its
/// buttons and make them anew at every progress report.
void markImportable(QVector<Download>& rows, ProductsByUpid const& products)
{
    for (auto& row : rows) {
        if (auto const product = products.find(row.upid); product != products.end()) {
            row.productIsImportable = isImportable(*product);
        }
    }
}

/// The full product that a broken installation is offered, or an update that it has reached already, is no update.
bool offersUpdate(ProductDownload const& offered, InstalledProduct const& installed)
{
    return offered.type() == ProductDownload::Update && !installed.hasBrokenLocation() && !isNull(installed.version)
           && offered.version() > installed.version;
}

QSet<commons::UPID> upidsOf(QVector<Download> const& rows)
{
    auto const upids = transformToUpids(rows);
    return {upids.begin(), upids.end()};
}

} // namespace

void SyncDownloadsConnector::Offers::add(Download row, bool finished)
{
    rows.append(std::move(row));
    if (!finished) {
        ++deployableCount;
    }
}

SyncDownloadsConnector::SyncDownloadsConnector(IEasyPAL const& pal, ProductDownloadsModel const& downloads,
                                               ProductInstallationsModel const& installations,
                                               DownloadListModel& updatesList, DownloadListModel& fullProductsList,
                                               DownloadListModel& installedProductsList,
                                               DeployableProductsAvailableCheck& deployableProductsCheck,
                                               OwnedProductsModel const& ownedProducts,
                                               InstalledProductsModel const& installedProducts,
                                               ProductsModel const& products, RelevantProductsModel& relevantProducts)
    : m_pal(pal)
    , m_downloads(downloads)
    , m_installations(installations)
    , m_ownedProducts(ownedProducts)
    , m_installedProducts(installedProducts)
    , m_products(products)
    , m_relevantProducts(relevantProducts)
{
    using Self = SyncDownloadsConnector;
    using List = DownloadListModel;

    connect(&downloads, &ProductDownloadsModel::downloadStateChanged, this, &Self::onProductStateChanged);
    connect(&downloads, &ProductDownloadsModel::productDownloadsChanged, this, &Self::onProductStateChanged);
    connect(&installedProducts, &InstalledProductsModel::productsChanged, this, &Self::onProductStateChanged);
    connect(&installations, &ProductInstallationsModel::changed, this, &Self::onProductStateChanged);
    connect(&ownedProducts, &OwnedProductsModel::ownedActualProductsChanged, this, &Self::onProductStateChanged);

    connect(&downloads, &ProductDownloadsModel::modelReset, &relevantProducts, &RelevantProductsModel::reset);
    connect(&downloads, &ProductDownloadsModel::modelReset, &fullProductsList, &List::resetDeployableCount);
    connect(&downloads, &ProductDownloadsModel::modelReset, &updatesList, &List::resetDeployableCount);
    connect(&downloads, &ProductDownloadsModel::modelReset, &fullProductsList, &List::clear);
    connect(&downloads, &ProductDownloadsModel::modelReset, &updatesList, &List::clear);
    connect(&downloads, &ProductDownloadsModel::modelReset, this, &Self::onDownloadsReset);

    connect(this, &Self::setUpdatesListModelRequested, &updatesList, &List::set);
    connect(this, &Self::setFullProductsListModelRequested, &fullProductsList, &List::set);
    connect(this, &Self::setInstalledProductsListModelRequested, &installedProductsList, &List::set);
    connect(this, &Self::listModelSynced, &deployableProductsCheck,
            &DeployableProductsAvailableCheck::numberOfDeployableProductsAvailable);
    connect(this, &Self::setDeployableFullProductsCountRequested, &fullProductsList, &List::setDeployableCount);
    connect(this, &Self::setDeployableUpdatesCountRequested, &updatesList, &List::setDeployableCount);
}

void SyncDownloadsConnector::syncDownloadListModels()
{
    auto const products = indexByUpid(m_products.products());
    syncFullProductsWithDownloadListModels(products);
    syncUpdatesWithDownloadListModels(products);
    syncInstalledProductsWithDownloadListModels(products);
}

// The first change does not wait for the end of its batch, because whoever made it may go on to block this thread for
// the length of a scan or an installation.
void SyncDownloadsConnector::onProductStateChanged()
{
    if (std::exchange(m_inBatch, true)) {
        m_stale = true;
        return;
    }
    syncDownloadListModels();
    QMetaObject::invokeMethod(this, &SyncDownloadsConnector::onBatchEnded, Qt::QueuedConnection);
}

void SyncDownloadsConnector::onBatchEnded()
{
    m_inBatch = false;
    if (std::exchange(m_stale, false)) {
        syncDownloadListModels();
    }
}

// A change from before the reset must not refill the two lists that it has emptied.
void SyncDownloadsConnector::onDownloadsReset()
{
    if (std::exchange(m_stale, false)) {
        syncInstalledProductsWithDownloadListModels(indexByUpid(m_products.products()));
    }
}

void SyncDownloadsConnector::syncFullProductsWithDownloadListModels(ProductsByUpid const& products)
{
    Offers offers;
    for (auto const& product : m_relevantProducts.relevantProductsForNotInstalled()) {
        addFullProduct(offers, product.upid, products);
    }
    addOwnedPartnerProducts(offers, products);
    markImportable(offers.rows, products);

    Q_EMIT setFullProductsListModelRequested(offers.rows);
    Q_EMIT listModelSynced(ProductDownload::FullProduct, offers.rows);
    Q_EMIT setDeployableFullProductsCountRequested(offers.deployableCount);
    m_sent.fullProducts = std::move(offers.rows);
}

void SyncDownloadsConnector::syncUpdatesWithDownloadListModels(ProductsByUpid const& products)
{
    Offers offers;
    for (auto const& product : m_relevantProducts.relevantProductsForAvailableUpdates()) {
        if (product.isUpdate) {
            addUpdate(offers, product.upid);
        } else {
            addReinstallation(offers, product.upid);
        }
    }
    markImportable(offers.rows, products);

    Q_EMIT setUpdatesListModelRequested(offers.rows);
    Q_EMIT listModelSynced(ProductDownload::Update, offers.rows);
    Q_EMIT setDeployableUpdatesCountRequested(offers.deployableCount);
    m_sent.updates = std::move(offers.rows);
}

void SyncDownloadsConnector::syncInstalledProductsWithDownloadListModels(ProductsByUpid const& products)
{
    auto const installed = m_installedProducts.products();
    QVector<Download> rows;
    rows.reserve(installed.size());
    for (auto const& product : installed) {
        rows.append(installedProductRow(product));
    }
    markImportable(rows, products);

    Q_EMIT setInstalledProductsListModelRequested(rows);
    m_sent.installedProducts = std::move(rows);
}

void SyncDownloadsConnector::addFullProduct(Offers& offers, commons::UPID const& upid,
                                            ProductsByUpid const& products) const
{
    auto const downloads = relevantFullProductDownloads(m_downloads, upid);
    auto const installation = m_installations.get(upid);
    auto row = toDownloadListModelDownload(downloads, m_installations);
    bool const finished = isFinished(row, downloads.fullProduct.download.type());

    // A product stays relevant when its only download has gone with its install medium, but then has nothing to show.
    bool const artifactAvailable = downloads.fullProduct.found();
    if (installation.kind == ProductInstallation::Kind::ContentLibrary) {
        offers.add(contentInstallationDownload(upid, installation, false, artifactAvailable, m_pal, products),
                   finished);
    } else if (artifactAvailable) {
        offers.add(std::move(row), finished);
    }
}

// These have no download: the user gets the library from the partner and adds it from a folder.
void SyncDownloadsConnector::addOwnedPartnerProducts(Offers& offers, ProductsByUpid const& products) const
{
    auto const listed = upidsOf(offers.rows);
    QVector<commons::UPID> partnerProducts;
    for (auto const& upid : m_ownedProducts.ownedActualProducts()) {
        if (isPartnerProduct(upid) && !listed.contains(upid)) {
            partnerProducts.append(upid);
        }
    }

    for (auto const& upid : m_relevantProducts.relevantPartnerProducts(partnerProducts)) {
        auto const installation = m_installations.get(upid);
        offers.add(contentInstallationDownload(upid, installation, true, false, m_pal, products),
                   installation.status == ProductInstallation::Status::Success);
    }
}

void SyncDownloadsConnector::addUpdate(Offers& offers, commons::UPID const& upid) const
{
    auto const update = m_downloads.updateDownload(upid, {});
    if (!update.found()) {
        return;
    }

    addForInstalledProduct(offers, toDownloadListModelDownloadWithDisplayName(update.download, m_installations, m_pal),
                           update.download);
}

void SyncDownloadsConnector::addReinstallation(Offers& offers, commons::UPID const& upid) const
{
    auto const downloads = relevantFullProductDownloads(m_downloads, upid);
    if (!downloads.fullProduct.found()) {
        qDebug() << "Broken installation but no full product download found:" << toQString(upid);
        return;
    }
    addForInstalledProduct(offers, toDownloadListModelDownload(downloads, m_installations),
                           downloads.fullProduct.download);
}

void SyncDownloadsConnector::addForInstalledProduct(Offers& offers, Download row, ProductDownload const& offered) const
{
    if (auto const installed = m_installedProducts.productWithUpid(row.upid)) {
        assignInstalledProduct(row, *installed);
        row.offersUpdate = offersUpdate(offered, *installed);
    }

    bool const finished = isFinished(row, offered.type());
    offers.add(std::move(row), finished);
}

Download SyncDownloadsConnector::installedProductRow(InstalledProduct const& product) const
{
    Download row;
    if (auto const fullProduct = relevantFullProductDownloads(m_downloads, product.upid).fullProduct;
        fullProduct.found()) {
        row = toDownloadListModelDownloadWithDisplayName(fullProduct.download, m_installations, m_pal);
    } else {
        row.upid = product.upid;
        row.name = product.name;
        row.version = toCardVersion(product.version);
        row.artifactAvailable = false;
        if (m_pal.isKnownProduct(product.upid)) {
            assignVendorData(row, product.upid, m_pal);
        }
    }
    assignInstalledProduct(row, product);
    return row;
}

bool SyncDownloadsConnector::isPartnerProduct(commons::UPID const& upid) const
{
    bool oem = false;
    if (auto const error = m_pal.isOemProduct(upid, oem); error != QV::PA::ERROR_NO_ERROR) {
        qWarning().nospace() << "PAL isOemProduct error: " << static_cast<uint>(error) << " setting value to false";
        return false;
    }
    return oem;
}

} // namespace qv::cloud::client

#include "moc_SyncDownloadsConnector.cpp"
