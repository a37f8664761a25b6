#include "uret/SingletonWorker.h"

#include "uret/config/Configuration.h"
#include "uret/config/EndpointConfiguration.h"

#include <thread>
#include <utility>

namespace qv::uret {
namespace {

using namespace std::chrono_literals;
using Clock = WorkerThread::Clock;

constexpr auto timeForLastEvents = 50ms;
/// A batch that is cancelled may have arrived all the same, and would then be counted again in the next run.
constexpr auto timeForLastAnswer = 2s;

} // namespace

SingletonWorker& SingletonWorker::getInstance()
{
    static SingletonWorker instance;
    return instance;
}

SingletonWorker::~SingletonWorker()
{
    // Without `deInit` nothing is cached, so this is the queue's last chance.
    auto const deadline = Clock::now() + WorkerThread::finalDrainTime;
    stopWorker(deadline, deadline);
}

bool SingletonWorker::enqueue(Event event, void* tag, EventQueueManager::Callback callback)
{
    if (cfg::g_configuration.getOptInStatus() == cfg::OptInStatus::OptedOut) {
        return false;
    }
    queueManager.enqueue(std::move(event), tag, true, std::move(callback));
    worker.wake();
    return true;
}

void SingletonWorker::updateFromInternetAndStart()
{
    cfg::updateFromInternet(httpClient, [this](bool /*updated*/) { worker.start(); });
}

void SingletonWorker::stop()
{
    auto const deadline = Clock::now() + timeForLastEvents;
    std::this_thread::sleep_until(deadline);
    stopWorker(deadline, deadline + timeForLastAnswer);
}

void SingletonWorker::stopWorker(Clock::time_point lastTransfer, Clock::time_point lastAnswer)
{
    // The request comes first, because it also keeps a first download that ends just now from starting the worker.
    worker.requestStop(lastTransfer);
    worker.waitUntilFinished(lastAnswer);
    httpClient.cancelAndReset(Clock::now());
    worker.stop(lastTransfer);
}

} // namespace qv::uret
