/*
 * Runs one refresh of the whole product state and works out when it is over. start() sets off the
 * scan, one update check and the resource retrieval; AvailableDownloadsConnector carries on from
 * the scan's end while running() is true. The refreshing signals lead to updateRunningState, which
 * starts or stops an idle timer, and only that timer's timeout ends the refresh. A second timer
 * then holds back the next start. With the default delays, that start is possible about 1500 ms
 * after the last activity (500 + 1000).
 */
#include "client/productstate/refresh/GlobalRefresh.h"

#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/installed/InstalledProductsScan.h"
#include "client/productstate/owned/OwnedProductsCheck.h"
#include "client/productstate/products/ProductResourcesRetrieval.h"
#include "client/productstate/relevant/RelevantProductsModel.h"

#include <algorithm>
#include <utility>

namespace qv::cloud::client {

GlobalRefresh::GlobalRefresh(InstalledProductsScan& scan, PALDownloadCheck& installedUpdatesCheck,
                             PALDownloadCheck& mediumUpdatesCheck, PALDownloadCheck& fullProductsCheck,
                             PALDownloadCheck& playersCheck, OwnedProductsCheck& ownedProductsCheck,
                             ProductResourcesRetrieval& resourcesRetrieval, RelevantProductsModel& relevantProducts,
                             GlobalRefreshDelays delays)
    : m_scan(scan)
    , m_mediumUpdatesCheck(mediumUpdatesCheck)
    , m_downloadChecks{&installedUpdatesCheck, &mediumUpdatesCheck, &fullProductsCheck, &playersCheck}
    , m_ownedProductsCheck(ownedProductsCheck)
    , m_resourcesRetrieval(resourcesRetrieval)
    , m_relevantProducts(relevantProducts)
{
    auto const update = &GlobalRefresh::updateRunningState;
    connect(&m_scan, &InstalledProductsScan::refreshingChanged, this, update);
    for (auto const* const check : m_downloadChecks) {
        connect(check, &PALDownloadCheck::refreshingChanged, this, update);
    }
    connect(&m_ownedProductsCheck, &OwnedProductsCheck::refreshingChanged, this, update);
    connect(&m_resourcesRetrieval, &ProductResourcesRetrieval::refreshingChanged, this, update);

    setUpTimers(delays);
}

void GlobalRefresh::setUpTimers(GlobalRefreshDelays const& delays)
{
    m_areWeReallyDoneTimer.setSingleShot(true);
    m_areWeReallyDoneTimer.setInterval(delays.areWeReallyDone);
    // A QTimer may only be started and stopped on its own thread. These timers have no parent, so
    // they stay behind when this object moves to the worker thread, and the signals then reach
    // them as queued calls.
    connect(this, &GlobalRefresh::startAreWeReallyDoneTimer, &m_areWeReallyDoneTimer, qOverload<>(&QTimer::start));
    connect(this, &GlobalRefresh::stopAreWeReallyDoneTimer, &m_areWeReallyDoneTimer, &QTimer::stop);
    connect(&m_areWeReallyDoneTimer, &QTimer::timeout, this, &GlobalRefresh::onAreWeReallyDoneTimer);

    m_floodProtectionTimer.setSingleShot(true);
    m_floodProtectionTimer.setInterval(delays.floodProtection);
    connect(this, &GlobalRefresh::startFloodProtectionTimer, &m_floodProtectionTimer, qOverload<>(&QTimer::start));
    connect(this, &GlobalRefresh::stopFloodProtectionTimer, &m_floodProtectionTimer, &QTimer::stop);
    connect(&m_floodProtectionTimer, &QTimer::timeout, this, &GlobalRefresh::onFloodProtectionTimer);
}

bool GlobalRefresh::running() const
{
    return m_running;
}

bool GlobalRefresh::allowed() const
{
    return m_allowed;
}

QDateTime GlobalRefresh::lastRefresh() const
{
    std::scoped_lock const lock(m_lastRefreshMutex);
    return m_lastRefresh;
}

void GlobalRefresh::start()
{
    // The order matters: with the exchange first, a call during the pause would leave m_running
    // true with no refresh behind it. The exchange also lets just one of two simultaneous calls
    // through.
    if (!m_allowed || m_running.exchange(true)) {
        return;
    }

    m_allowed = false;
    Q_EMIT allowedChanged(false);
    Q_EMIT runningChanged(true);

    // m_running has to be true by now, because AvailableDownloadsConnector reads it when the scan
    // finishes, and the scan blocks this call.
    if (!m_scan.refreshing()) {
        m_scan.refresh();
    }
    // Both update checks evaluate the reply to this one request.
    if (!m_mediumUpdatesCheck.refreshing()) {
        m_mediumUpdatesCheck.refresh();
    }
    if (!m_resourcesRetrieval.refreshing()) {
        m_resourcesRetrieval.start();
    }
    m_relevantProducts.reset();
}

void GlobalRefresh::updateRunningState()
{
    if (!m_running) {
        return;
    }

    if (isAnythingRefreshing()) {
        Q_EMIT stopAreWeReallyDoneTimer({});
    } else {
        // Starting a running timer restarts it, so the idle time counts from the latest change. If
        // the scan ends at 0 ms and another check runs from 200 to 900 ms, the refresh ends at
        // about 1400 ms.
        Q_EMIT startAreWeReallyDoneTimer({});
    }
}

bool GlobalRefresh::isAnythingRefreshing() const
{
    return m_scan.refreshing() || std::ranges::any_of(m_downloadChecks, &PALDownloadCheck::refreshing)
           || m_ownedProductsCheck.refreshing() || m_resourcesRetrieval.refreshing();
}

void GlobalRefresh::onAreWeReallyDoneTimer()
{
    // A timeout delivered after the refresh has already ended is ignored.
    if (!m_running.exchange(false)) {
        return;
    }

    Q_EMIT runningChanged(false);
    setLastRefresh(QDateTime::currentDateTime());
    Q_EMIT startFloodProtectionTimer({});
}

void GlobalRefresh::setLastRefresh(QDateTime const& time)
{
    {
        // The lock is released before the signal, as a directly connected receiver may call
        // lastRefresh(), which takes the same non-recursive mutex.
        std::scoped_lock const lock(m_lastRefreshMutex);
        if (std::exchange(m_lastRefresh, time) == time) {
            return;
        }
    }
    Q_EMIT lastRefreshChanged(time);
}

void GlobalRefresh::onFloodProtectionTimer()
{
    if (!m_allowed.exchange(true)) {
        Q_EMIT allowedChanged(true);
    }
}

} // namespace qv::cloud::client

#include "moc_GlobalRefresh.cpp"
