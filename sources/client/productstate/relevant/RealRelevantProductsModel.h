#pragma once

#include "client/productstate/relevant/RelevantProductsContainer.h"
#include "client/productstate/relevant/RelevantProductsModel.h"

namespace qv::cloud::client {

class InstalledProductsModel;
class ProductDownloadsModel;
class ProductInstallationsModel;

/// Builds the lists at each query, from what can be downloaded and what is installed. A broken product that has an
/// update is listed among the updates with its full product, so that the user can install it again.
class RealRelevantProductsModel final : public RelevantProductsModel
{
public:
    RealRelevantProductsModel(ProductDownloadsModel const& downloads, InstalledProductsModel const& installedProducts,
                              ProductInstallationsModel const& installations);

    QVector<RelevantProduct> relevantProductsForNotInstalled() override;
    QVector<RelevantProduct> relevantProductsForAvailableUpdates() override;
    QVector<commons::UPID> relevantPartnerProducts(QVector<commons::UPID> const& partnerProducts) override;
    void reset() override;

private:
    void updateProductsForNotInstalled();
    void availableUpdatesAddProducts();
    void availableUpdatesUpdateProductsThatGotFixed();

    ProductDownloadsModel const& m_downloads;
    InstalledProductsModel const& m_installedProducts;
    ProductInstallationsModel const& m_installations;
    RelevantProductsContainer m_notInstalled;
    RelevantProductsContainer m_availableUpdates;
    /// The partners' libraries that have been offered while not installed.
    RelevantProductsContainer m_partnerProducts;
};

} // namespace qv::cloud::client
