/*
 * Fetches the user's owned products and bundles through a cloud session and keeps the last result
 * for readers on any thread. A refresh raises a flag, runs the scan on a separate thread, waits
 * for it and ends with the closing signals. The mutex guards the stored result, while the flag
 * drops a refresh that comes during another.
 */
#include "client/productstate/owned/ApiOwnedProductsCheck.h"

#include "client/cloud/api/HalvexApi.h"
#include "client/common/LoggingCategories.h"
#include "client/productstate/scans/IScans.h"
#include "libs/commons/CatalogueConstants.h"

#include <future>

namespace qv::cloud::client {

ApiOwnedProductsCheck::ApiOwnedProductsCheck(IScans& scans, HalvexApi& api)
    : m_scans(scans)
    , m_api(api)
{
}

void ApiOwnedProductsCheck::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

void ApiOwnedProductsCheck::refresh()
{
    // The order matters: a disabled check returns before the exchange and so leaves the flag down.
    if (!m_enabled || m_refreshing.exchange(true)) {
        return;
    }

    Q_EMIT refreshingChanged(true);
    qCDebug(lcOwnedProductsCheck) << "Starting request for owned products";
    try {
        // On a thread of its own, so that the closing signals reach our caller's objects only after it has returned.
        std::async(std::launch::async, [this] {
            retrieve();
            finish();
        }).get();
    } catch (std::exception const& exception) {
        // A refresh that never ends would have every later one dropped.
        qCWarning(lcOwnedProductsCheck) << "Could not run the request for owned products:" << exception.what();
        // The result of the previous refresh stays in place when the scan fails.
        finish();
    }
}

void ApiOwnedProductsCheck::reset()
{
    {
        std::scoped_lock const lock(m_mutex);
        m_products.clear();
    }
    // Emitted after the mutex is released, since a directly connected slot may call ownedProducts,
    // which locks it again.
    Q_EMIT finished();
}

bool ApiOwnedProductsCheck::refreshing() const
{
    return m_refreshing;
}

QSet<commons::UPID> ApiOwnedProductsCheck::ownedProducts() const
{
    std::scoped_lock const lock(m_mutex);
    return m_products;
}

QVector<commons::UPID> ApiOwnedProductsCheck::ownedBundles() const
{
    std::scoped_lock const lock(m_mutex);
    return m_bundles;
}

void ApiOwnedProductsCheck::retrieve()
{
    auto session = m_api.getSession();
    // The slow request runs before the lock is taken, so readers get the old result meanwhile.
    auto const owned = m_scans.doOwnedProductsScan(session);
    qCDebug(lcOwnedProductsCheck) << "Received" << owned.products.size() << "owned products";

    std::scoped_lock const lock(m_mutex);
    m_products = QSet<commons::UPID>(owned.products.begin(), owned.products.end());
    m_products.insert(commons::s_alwaysOwnedPlayerUpid);
    m_bundles = QVector<commons::UPID>(owned.bundles.begin(), owned.bundles.end());
}

void ApiOwnedProductsCheck::finish()
{
    // Lowered before the signals, so that a slot can start the next refresh at once.
    m_refreshing = false;
    Q_EMIT finished();
    Q_EMIT refreshingChanged(false);
}

} // namespace qv::cloud::client
