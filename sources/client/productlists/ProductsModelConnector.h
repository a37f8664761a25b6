#pragma once

#include "client/productstate/downloads/ProductDownloadKey.h"
#include "client/productstate/installed/InstalledProductsScan.h"
#include "client/productstate/products/ProductResource.h"

#include <QObject>
#include <QSet>

namespace qv::cloud::client {

class DownloadListModel;
class OwnedProductsModel;
class PALDownloadCheck;
class ProductResourcesRetrieval;
class ProductsModel;

/// Tells the products model of every product that is installed, is owned, can be downloaded or has resources, and hands
/// what the model knows to the window's lists. Lives on the worker thread.
class ProductsModelConnector final : public QObject
{
    Q_OBJECT

public:
    ProductsModelConnector(ProductsModel& model, PALDownloadCheck const& updatesCheck,
                           PALDownloadCheck const& fullProductsCheck, PALDownloadCheck const& playersCheck,
                           DownloadListModel& updatesList, DownloadListModel& fullProductsList,
                           DownloadListModel& installedProductsList, ProductResourcesRetrieval const& retrieval,
                           InstalledProductsScan const& scan, OwnedProductsModel const& ownedProducts);

private:
    void onProductResourcesRetrievalResult(QVector<ProductResource> const& resources);
    void onDownloadsAvailable(ProductDownloadBatch const& downloads);
    void onOwnedProductsChanged(QSet<commons::UPID> const& products);
    void onProductScanFinished(InstalledProductsScan::Status status);

    ProductsModel& m_model;
    InstalledProductsScan const& m_scan;
};

} // namespace qv::cloud::client
