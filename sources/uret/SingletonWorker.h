#pragma once

#include "uret/queue/EventQueueManager.h"
#include "uret/transfer/HttpClient.h"
#include "uret/transfer/WorkerThread.h"

namespace qv::uret {

/// The process-wide state behind the library's free functions, created on first use.
struct SingletonWorker
{
    [[nodiscard]] static SingletonWorker& getInstance();

    /// The consent gate: false, with nothing queued, when the user has opted out. Safe to call from any thread.
    bool enqueue(Event event, void* tag, EventQueueManager::Callback callback);

    /// Starts the worker as soon as the first download of the endpoint configuration has ended, well or badly.
    void updateFromInternetAndStart();
    /// Gives the last events a moment to go out, then ends the worker and all requests.
    void stop();

    HttpClient httpClient;
    EventQueueManager queueManager;
    WorkerThread worker{queueManager, httpClient};
    bool automaticEndEvent = true;

private:
    SingletonWorker() = default;
    ~SingletonWorker();

    void stopWorker(WorkerThread::Clock::time_point lastTransfer, WorkerThread::Clock::time_point lastAnswer);
};

} // namespace qv::uret
