#include "client/productstate/owned/OwnedProductsConnector.h"

#include "client/productstate/installed/InstalledProductsScan.h"
#include "client/productstate/owned/OwnedProductsCheck.h"
#include "client/productstate/owned/OwnedProductsModel.h"

namespace qv::cloud::client {

OwnedProductsConnector::OwnedProductsConnector(OwnedProductsModel& model, Checks checks, InstalledProductsScan& scan)
    : m_model(model)
    , m_checks(std::move(checks))
{
    for (OwnedProductsCheck const& check : m_checks) {
        connect(&check, &OwnedProductsCheck::finished, this, &OwnedProductsConnector::syncOwnedProducts);
    }
    connect(&scan, &InstalledProductsScan::finished, this, &OwnedProductsConnector::syncOwnedProducts);
}

void OwnedProductsConnector::syncOwnedProducts()
{
    QSet<commons::UPID> products;
    QVector<commons::UPID> bundles;
    for (OwnedProductsCheck const& check : m_checks) {
        products.unite(check.ownedProducts());
        bundles.append(check.ownedBundles());
    }
    m_model.setOwnedBundles(bundles);
    m_model.setOwnedActualProducts(products);
}

} // namespace qv::cloud::client
