#pragma once

#include "uret/config/EndpointConfiguration.h"
#include "uret/queue/EventQueueManager.h"
#include "uret/transfer/AsyncHttpResult.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::uret {

class HttpClient;

/// The thread that sends the queue to the tracking service, one batch at a time. After a failure it pauses for five
/// minutes, or until it is woken.
///
/// Safe to call from any thread. Its lock is never held during a transfer, so only stopping waits for the network.
class WorkerThread
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::seconds finalDrainTime{5};

    WorkerThread(EventQueueManager& queueManager, HttpClient& httpClient);
    /// Gives a running thread `finalDrainTime` to empty the queue.
    ~WorkerThread();

    WorkerThread(WorkerThread const&) = delete;
    WorkerThread& operator=(WorkerThread const&) = delete;

    /// Does nothing while the thread runs, or between `requestStop` and the end of `stop`.
    void start();

    /// Tells the thread that there are new events, which also ends a pause.
    void wake();

    /// Withdrawing the permission also cancels the HTTP client's requests.
    void setTransferAllowed(bool allowed);

    /// The thread ends once the queue is empty, and begins no transfer after the deadline. Returns at once.
    void requestStop(Clock::time_point deadline);
    /// Waits until the thread has nothing more to do, but not beyond `limit`.
    void waitUntilFinished(Clock::time_point limit);
    /// `requestStop`, and then waits for the thread to end.
    void stop(Clock::time_point deadline);

private:
    using Batch = std::vector<EventQueueManager::QueueItem>;
    using Lock = std::unique_lock<std::mutex>;

    enum class Refresh
    {
        Due,
        Pending,
        Done,
    };

    void main();
    void sendUntilStopped(Lock& lock);
    void drain(Lock& lock);
    [[nodiscard]] bool canSend() const;
    [[nodiscard]] bool isOverdue();

    /// One pass of sending, with the lock released meanwhile. False when a transfer failed.
    [[nodiscard]] bool trackUnlocked(Lock& lock);
    [[nodiscard]] bool track();
    void refreshConfiguration();
    [[nodiscard]] bool sendAliasEvent();
    [[nodiscard]] bool sendBatch();
    [[nodiscard]] std::string prepareTrackingRequest(Batch& batch) const;
    [[nodiscard]] AsyncHttpResult::Outcome transferRequest(std::string const& body);

    EventQueueManager& m_queueManager;
    HttpClient& m_httpClient;

    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::thread m_thread;
    bool m_stopping = false;
    bool m_finished = true;
    bool m_woken = false;
    bool m_transferAllowed = true;
    Clock::time_point m_deadline;

    // Used by the thread alone.
    cfg::TrackingServiceEndpointConfiguration m_configuration;
    bool m_aliasSent = false;
    /// Shared with the download, which can outlive the worker.
    std::shared_ptr<std::atomic<Refresh>> m_refresh = std::make_shared<std::atomic<Refresh>>(Refresh::Due);
};

} // namespace qv::uret
