/*
 * Routes news about products into one ProductsModel and the model's answers out to three lists.
 * Download checks, the scan and the owned products contribute UPIDs through `update`, while the
 * retrieval contributes resources through `updateResources`. The model's two signals then go
 * straight to the lists, without passing through a slot here.
 */
#include "client/productlists/ProductsModelConnector.h"

#include "client/productlists/DownloadListModel.h"
#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "client/productstate/products/ProductResourcesRetrieval.h"
#include "client/productstate/products/ProductsModel.h"

namespace qv::cloud::client {

// Only the model and the scan are kept as references, so both must outlive the last slot call. The
// other arguments serve just to make connections.
ProductsModelConnector::ProductsModelConnector(
    ProductsModel& model, PALDownloadCheck const& updatesCheck, PALDownloadCheck const& fullProductsCheck,
    PALDownloadCheck const& playersCheck, DownloadListModel& updatesList, DownloadListModel& fullProductsList,
    DownloadListModel& installedProductsList, ProductResourcesRetrieval const& retrieval,
    InstalledProductsScan const& scan, OwnedProductsModel const& ownedProducts)
    : m_model(model)
    , m_scan(scan)
{
    connect(&retrieval, &ProductResourcesRetrieval::finished, this,
            &ProductsModelConnector::onProductResourcesRetrievalResult);
    connect(&scan, &InstalledProductsScan::finished, this, &ProductsModelConnector::onProductScanFinished);
    connect(&ownedProducts, &OwnedProductsModel::ownedActualProductsChanged, this,
            &ProductsModelConnector::onOwnedProductsChanged);
    for (auto const* check : {&updatesCheck, &fullProductsCheck, &playersCheck}) {
        connect(check, &PALDownloadCheck::availableDownloads, this, &ProductsModelConnector::onDownloadsAvailable);
    }

    // Two signals times three lists make six connections. The list is the receiver, so Qt delivers
    // each call in the list's thread, and the connections last even if this connector is destroyed
    // first.
    for (auto const signal : {&ProductsModel::productsChanged, &ProductsModel::resourcesChanged}) {
        for (auto const* list : {&updatesList, &fullProductsList, &installedProductsList}) {
            connect(&model, signal, list, &DownloadListModel::updateResources);
        }
    }
}

void ProductsModelConnector::onProductResourcesRetrievalResult(QVector<ProductResource> const& resources)
{
    m_model.updateResources(resources);
}

void ProductsModelConnector::onDownloadsAvailable(ProductDownloadBatch const& downloads)
{
    QVector<commons::UPID> upids;
    for (auto const& download : downloads) {
        // A batch may hold empty entries, which have no UPID to read.
        if (download) {
            upids.append(download->upid());
        }
    }
    m_model.update(upids);
}

// A partner's library is listed without a download, and its card offers to add it only if its engine is known.
void ProductsModelConnector::onOwnedProductsChanged(QSet<commons::UPID> const& products)
{
    m_model.update({products.begin(), products.end()});
}

void ProductsModelConnector::onProductScanFinished(InstalledProductsScan::Status status)
{
    // The signal carries only a status, so the products are read from the scan itself. After any
    // other status the model keeps what it knew.
    if (status == InstalledProductsScan::Status::Succeeded) {
        m_model.update(transformToUpids(m_scan.products()));
    }
}

} // namespace qv::cloud::client

#include "moc_ProductsModelConnector.cpp"
