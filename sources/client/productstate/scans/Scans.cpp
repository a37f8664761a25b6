/*
 * Turns the product library's asynchronous scans into blocking calls, and an account's purchases
 * into single products. Each scan gets a new client from the factory, starts with it and waits on
 * its promise. The query for owned products starts no scan: it fetches the items and expands them
 * one by one.
 */
#include "client/productstate/scans/Scans.h"

#include "client/productlibrary/IEasyPAL.h"
#include "client/productlibrary/PAL.h"
#include "client/productstate/scans/IHalvexAPIClient.h"
#include "client/productstate/scans/ILogger.h"

namespace qv::cloud::client {

using QV::PA::ClientBase;
using QV::PA::eAfterScanNothing;
using QV::PA::eError;

namespace {

template <typename Start>
eError startAndWait(std::unique_ptr<IClientBaseWithPromise> const& client, Start start)
{
    // Taken before the start, because the scan may finish while `start` is still running, and the
    // client then moves its promise away.
    auto result = client->getPromise().get_future();
    auto const startError = start(client.get());
    // After a failed start no finished message is due, so waiting would never end.
    return startError == QV::PA::ERROR_NO_ERROR ? result.get() : startError;
}

} // namespace

Scans::Scans(PAL& pal, IEasyPAL& easyPal, IHalvexAPIClient& apiClient, ILogger& logger)
    : m_pal(pal)
    , m_easyPal(easyPal)
    , m_apiClient(apiClient)
    , m_logger(logger)
    , m_factory(std::make_unique<ScanHelperFactory>())
{
}

eError Scans::doProductInfoScan(std::string const& folder) const
{
    return startAndWait(m_factory->makeProductInfoScan(),
                        [&](ClientBase* client) { return m_pal.startProductInfoScan(client, folder); });
}

eError Scans::doProductScan() const
{
    return startAndWait(m_factory->makeProductScan(), [&](ClientBase* client) {
        return m_pal.startProductScan(client, QV::PA::SNPID(), eAfterScanNothing);
    });
}

eError Scans::doProductScan(commons::UPID const& upid) const
{
    return startAndWait(m_factory->makeProductScan(),
                        [&](ClientBase* client) { return m_pal.startProductScan(client, upid, eAfterScanNothing); });
}

OwnedProductsScanResult Scans::doOwnedProductsScan(sdk::Session& session) const
{
    OwnedProductsScanResult result;
    for (auto const& item : m_apiClient.retrieveOwnedProducts(session)) {
        std::vector<commons::UPID> members;
        if (m_easyPal.expandProductBundle(item, members) != QV::PA::ERROR_NO_ERROR) {
            m_logger.logWarning("Expanding the possible bundle " + toString(item) + " failed, so it is filtered out");
            // The item is left out of both lists, and the others are still expanded.
            continue;
        }
        // The set merges overlaps: if K expands to A and B, and A to itself, owning K and A gives
        // the products A, B and the bundles K, A.
        result.products.insert(members.begin(), members.end());
        result.bundles.push_back(item);
    }

    m_logger.logInfo("The user owns the following products:");
    for (auto const& upid : result.products) {
        m_logger.logInfo("  " + toString(upid));
    }
    return result;
}

} // namespace qv::cloud::client
