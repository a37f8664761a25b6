#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>

namespace qv::cloud::client {

class InstalledProductsScan;
class OwnedProductsCheck;
class PALDownloadCheck;
class ProductResourcesRetrieval;
class RelevantProductsModel;

struct GlobalRefreshDelays
{
    /// How long everything must stay idle before a refresh counts as finished: one step sets off the next.
    std::chrono::milliseconds areWeReallyDone{500};
    /// The pause before the next refresh is allowed.
    std::chrono::milliseconds floodProtection{1000};
};

/// The window's one action that refreshes all product state.
///
/// Lives on the worker thread, which a scan blocks; its timers stay on the thread that built it and are driven through
/// signals. The three getters are safe to call from any thread.
class GlobalRefresh final : public QObject
{
    Q_OBJECT

public:
    GlobalRefresh(InstalledProductsScan& scan, PALDownloadCheck& installedUpdatesCheck,
                  PALDownloadCheck& mediumUpdatesCheck, PALDownloadCheck& fullProductsCheck,
                  PALDownloadCheck& playersCheck, OwnedProductsCheck& ownedProductsCheck,
                  ProductResourcesRetrieval& resourcesRetrieval, RelevantProductsModel& relevantProducts,
                  GlobalRefreshDelays delays = {});

    [[nodiscard]] bool running() const;
    [[nodiscard]] bool allowed() const;
    /// When the last refresh ended; null before the first.
    [[nodiscard]] QDateTime lastRefresh() const;

public Q_SLOTS:
    /// Does nothing unless `allowed`. Blocks for the length of the installed-products scan.
    void start();

Q_SIGNALS:
    void runningChanged(bool isRunning);
    void allowedChanged(bool isAllowed);
    void lastRefreshChanged(QDateTime lastRefreshTime);

    void startAreWeReallyDoneTimer(QPrivateSignal);
    void stopAreWeReallyDoneTimer(QPrivateSignal);
    void startFloodProtectionTimer(QPrivateSignal);
    void stopFloodProtectionTimer(QPrivateSignal);

private Q_SLOTS:
    void updateRunningState();
    void onAreWeReallyDoneTimer();
    void onFloodProtectionTimer();

private:
    void setUpTimers(GlobalRefreshDelays const& delays);
    [[nodiscard]] bool isAnythingRefreshing() const;
    void setLastRefresh(QDateTime const& time);

    InstalledProductsScan& m_scan;
    PALDownloadCheck& m_mediumUpdatesCheck;
    std::array<PALDownloadCheck const*, 4> m_downloadChecks;
    OwnedProductsCheck& m_ownedProductsCheck;
    ProductResourcesRetrieval& m_resourcesRetrieval;
    RelevantProductsModel& m_relevantProducts;
    std::atomic<bool> m_running = false;
    std::atomic<bool> m_allowed = true;
    QTimer m_areWeReallyDoneTimer;
    QTimer m_floodProtectionTimer;
    mutable std::mutex m_lastRefreshMutex;
    QDateTime m_lastRefresh;
};

} // namespace qv::cloud::client
