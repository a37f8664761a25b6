#pragma once

#include "client/productstate/installed/InstalledProductsScan.h"
#include "productdb/common/Error.h"

#include <QReadWriteLock>

#include <atomic>
#include <functional>
#include <mutex>

namespace qv::cloud::client {

class IEasyPAL;
class IScans;

/// Scans through the product library. Bundles and the plug-ins of other vendors are left out of the result.
class PALInstalledProductsScan final : public InstalledProductsScan
{
public:
    PALInstalledProductsScan(IEasyPAL& pal, IScans& scans);

    [[nodiscard]] QVector<InstalledProductsScanProduct> products() const override;
    void refresh() override;
    void refresh(commons::UPID const& upid) override;
    [[nodiscard]] bool refreshing() const override;
    [[nodiscard]] Status status() const override;

private:
    enum class RefreshState
    {
        Idle,
        ScanningProductInfo,
        ScanningProducts,
        RetrievingProducts,
        ScanFailed,
        Done,
    };

    /// Enters `firstStage` or, if a scan is running, notes that another has to follow and returns false.
    [[nodiscard]] bool claim(RefreshState firstStage);
    [[nodiscard]] bool takePendingRefresh();
    void run(std::function<void()> const& task);

    // These run on the scan's own thread.
    void scanEverything();
    void continueAfterProductScan(QV::PA::eError result);
    void retrieveProducts();
    void handleError(QV::PA::eError error);
    void finish(RefreshState stage, Status status);

    IEasyPAL& m_pal;
    IScans& m_scans;

    /// Makes one step of finding a scan running and leaving it a request, so that the scan cannot end in between.
    std::mutex m_claimMutex;
    bool m_refreshPending = false;
    std::atomic<RefreshState> m_state = RefreshState::Idle;
    std::atomic<Status> m_status = Status::None;

    mutable QReadWriteLock m_lock;
    QVector<InstalledProductsScanProduct> m_products;
};

} // namespace qv::cloud::client
