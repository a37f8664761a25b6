#pragma once

#include "client/productlists/DownloadListModel.h"
#include "client/productlists/RowMapping.h"
#include "client/productstate/downloads/ProductDownload.h"

#include <QObject>
#include <QVector>

namespace qv::cloud::client {

class DeployableProductsAvailableCheck;
class InstalledProductsModel;
class OwnedProductsModel;
class ProductDownloadsModel;
class ProductsModel;
class RelevantProductsModel;

/// Keeps the window's three product lists in step with the product state, by building all their rows anew.
///
/// A change is shown at once. Further ones that come before the thread's event loop has had its turn share one more
/// rebuild, so that installing a thousand products does not cost a thousand.
///
/// Lives on the worker thread, and reaches the lists only through its signals.
class SyncDownloadsConnector final : public QObject
{
    Q_OBJECT

public:
    SyncDownloadsConnector(IEasyPAL const& pal, ProductDownloadsModel const& downloads,
                           ProductInstallationsModel const& installations, DownloadListModel& updatesList,
                           DownloadListModel& fullProductsList, DownloadListModel& installedProductsList,
                           DeployableProductsAvailableCheck& deployableProductsCheck,
                           OwnedProductsModel const& ownedProducts, InstalledProductsModel const& installedProducts,
                           ProductsModel const& products, RelevantProductsModel& relevantProducts);

    void syncDownloadListModels();

Q_SIGNALS:
    void setUpdatesListModelRequested(QVector<qv::cloud::client::DownloadListModel::Download> const& rows);
    void setFullProductsListModelRequested(QVector<qv::cloud::client::DownloadListModel::Download> const& rows);
    void setInstalledProductsListModelRequested(QVector<qv::cloud::client::DownloadListModel::Download> const& rows);
    void listModelSynced(qv::cloud::client::ProductDownload::eType type,
                         QVector<qv::cloud::client::DownloadListModel::Download> const& rows);
    void setDeployableFullProductsCountRequested(uint count);
    void setDeployableUpdatesCountRequested(uint count);

private:
    /// The rows of a list, and how many of them are still to be deployed.
    struct Offers
    {
        QVector<DownloadListModel::Download> rows;
        uint deployableCount = 0;

        void add(DownloadListModel::Download row, bool finished);
    };

    void onProductStateChanged();
    void onBatchEnded();
    void onDownloadsReset();

    void syncFullProductsWithDownloadListModels(ProductsByUpid const& products);
    void syncUpdatesWithDownloadListModels(ProductsByUpid const& products);
    void syncInstalledProductsWithDownloadListModels(ProductsByUpid const& products);

    void addFullProduct(Offers& offers, commons::UPID const& upid, ProductsByUpid const& products) const;
    void addOwnedPartnerProducts(Offers& offers, ProductsByUpid const& products) const;
    void addUpdate(Offers& offers, commons::UPID const& upid) const;
    void addReinstallation(Offers& offers, commons::UPID const& upid) const;
    void addForInstalledProduct(Offers& offers, DownloadListModel::Download row, ProductDownload const& offered) const;
    DownloadListModel::Download installedProductRow(InstalledProduct const& product) const;
    bool isPartnerProduct(commons::UPID const& upid) const;

    IEasyPAL const& m_pal;
    ProductDownloadsModel const& m_downloads;
    ProductInstallationsModel const& m_installations;
    OwnedProductsModel const& m_ownedProducts;
    InstalledProductsModel const& m_installedProducts;
    ProductsModel const& m_products;
    RelevantProductsModel& m_relevantProducts;

    /// The rows last sent to each list. Holding them until the next ones are sent leaves the last reference, and with
    /// it the freeing of thousands of rows, to this thread rather than the window's.
    struct Sent
    {
        QVector<DownloadListModel::Download> updates;
        QVector<DownloadListModel::Download> fullProducts;
        QVector<DownloadListModel::Download> installedProducts;
    } m_sent;

    bool m_inBatch = false;
    /// Something has changed in this batch that the lists have not been told.
    bool m_stale = false;
};

} // namespace qv::cloud::client
