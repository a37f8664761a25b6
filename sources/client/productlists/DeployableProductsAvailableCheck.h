#pragma once

#include "client/productlists/DownloadListModel.h"
#include "client/productstate/downloads/ProductDownload.h"

#include <QObject>
#include <QVector>

namespace qv::cloud::client {

class ProductDownloadsModel;

/// Tells the window whether "install all" and "update all" have anything to do. Lives on the worker thread.
class DeployableProductsAvailableCheck final : public QObject
{
    Q_OBJECT

public:
    explicit DeployableProductsAvailableCheck(ProductDownloadsModel const& downloads);

    /// Whether a row whose full product is at hand still waits for the user to start it.
    [[nodiscard]] bool handleInstallMediaCase(DownloadListModel::eDeploymentSource source,
                                              commons::DownloadID const& id) const;

public Q_SLOTS:
    /// Takes the rows of a list that has just been rebuilt.
    void numberOfDeployableProductsAvailable(qv::cloud::client::ProductDownload::eType type,
                                             QVector<qv::cloud::client::DownloadListModel::Download> const& rows);

Q_SIGNALS:
    void deployableFullProductsFound(bool found);
    void deployableUpdatesFound(bool found);

private:
    bool isDeployableFullProduct(DownloadListModel::Download const& row) const;

    ProductDownloadsModel const& m_downloads;
};

} // namespace qv::cloud::client
