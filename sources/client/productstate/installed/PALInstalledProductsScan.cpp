#include "client/productstate/installed/PALInstalledProductsScan.h"

#include "client/common/DebugPrinters.h"
#include "client/common/LoggingCategories.h"
#include "client/productlibrary/IEasyPAL.h"
#include "client/productstate/installed/InstalledProductRow.h"
#include "client/productstate/scans/IScans.h"

#include <future>

namespace qv::cloud::client {

using QV::PA::ERROR_NO_ERROR;

PALInstalledProductsScan::PALInstalledProductsScan(IEasyPAL& pal, IScans& scans)
    : m_pal(pal)
    , m_scans(scans)
{
}

QVector<InstalledProductsScanProduct> PALInstalledProductsScan::products() const
{
    QReadLocker const lock(&m_lock);
    return m_products;
}

void PALInstalledProductsScan::refresh()
{
    qCDebug(lcInstalledProducts) << "Refreshing installed products";
    if (!claim(RefreshState::ScanningProductInfo)) {
        qCDebug(lcInstalledProducts)
            << "Refreshing installed products delayed, because it's already refreshing right now";
        return;
    }

    qCDebug(lcInstalledProducts) << "Starting product info scan";
    run([this] { scanEverything(); });
}

void PALInstalledProductsScan::refresh(commons::UPID const& upid)
{
    if (claim(RefreshState::ScanningProducts)) {
        run([this, upid] { continueAfterProductScan(m_scans.doProductScan(upid)); });
    }
}

bool PALInstalledProductsScan::refreshing() const
{
    RefreshState const state = m_state;
    return state == RefreshState::ScanningProductInfo || state == RefreshState::ScanningProducts
           || state == RefreshState::RetrievingProducts;
}

InstalledProductsScan::Status PALInstalledProductsScan::status() const
{
    return m_status;
}

bool PALInstalledProductsScan::claim(RefreshState firstStage)
{
    std::scoped_lock const lock(m_claimMutex);
    if (refreshing()) {
        m_refreshPending = true;
        return false;
    }
    m_state = firstStage;
    return true;
}

bool PALInstalledProductsScan::takePendingRefresh()
{
    std::scoped_lock const lock(m_claimMutex);
    return std::exchange(m_refreshPending, false);
}

void PALInstalledProductsScan::run(std::function<void()> const& task)
{
    Q_EMIT refreshingChanged(true);
    try {
        // On a thread of its own, so that the closing signals reach our caller's objects only after it has returned.
        std::async(std::launch::async, task).get();
    } catch (std::exception const& exception) {
        // A scan that never ends would defer every later request for ever.
        qCWarning(lcInstalledProducts) << "Could not run the scan:" << exception.what();
        handleError(QV::PA::ERROR_UNKNOWN);
    }
}

void PALInstalledProductsScan::scanEverything()
{
    if (auto const error = m_scans.doProductInfoScan({}); error != ERROR_NO_ERROR) {
        handleError(error);
        return;
    }

    m_state = RefreshState::ScanningProducts;
    qCDebug(lcInstalledProducts) << "Starting product scan";
    continueAfterProductScan(m_scans.doProductScan());
}

void PALInstalledProductsScan::continueAfterProductScan(QV::PA::eError result)
{
    if (result != ERROR_NO_ERROR) {
        qCDebug(lcInstalledProducts) << "Could not start product scan" << result;
        handleError(result);
        return;
    }

    m_state = RefreshState::RetrievingProducts;
    retrieveProducts();
    if (takePendingRefresh()) {
        refresh();
    }
}

void PALInstalledProductsScan::retrieveProducts()
{
    qCDebug(lcInstalledProducts) << "Starting retrieving products";
    std::vector<commons::UPID> upids;
    if (auto const error = m_pal.getRelevantProducts(upids); error != ERROR_NO_ERROR) {
        qCDebug(lcInstalledProducts) << "Could not retrieve relevant products from PAL";
        handleError(error);
        return;
    }

    QVector<InstalledProductsScanProduct> rows;
    for (auto const& upid : upids) {
        if (isToBeFilteredOut(m_pal, upid)) {
            qCDebug(lcInstalledProducts) << "Filtering out" << upid;
        } else {
            rows.append(readInstalledProduct(m_pal, upid));
        }
    }

    QWriteLocker lock(&m_lock);
    m_products = rows;
    lock.unlock();

    qCDebug(lcInstalledProducts) << "Received" << rows.size() << "installed products";
    finish(RefreshState::Done, Status::Succeeded);
    for (auto const& row : std::as_const(rows)) {
        qCDebug(lcInstalledProducts) << "  Installed product" << row.upid << row.name << row.version;
    }
}

void PALInstalledProductsScan::handleError(QV::PA::eError error)
{
    qCWarning(lcInstalledProducts) << "error: " << error;
    finish(RefreshState::ScanFailed, Status::Failed);
}

void PALInstalledProductsScan::finish(RefreshState stage, Status status)
{
    // The status comes first: receivers of `finished` read it, and the next scan may begin once the stage is left.
    bool const isNewStatus = m_status.exchange(status) != status;
    m_state = stage;

    Q_EMIT finished(status);
    Q_EMIT refreshingChanged(false);
    if (isNewStatus) {
        Q_EMIT statusChanged(status);
    }
}

} // namespace qv::cloud::client
