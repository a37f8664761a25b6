#include "uret/transfer/WorkerThread.h"

#include "libs/qvlibs/gp/system/Thread.h"
#include "libs/qvlibs/gp/text/Base64.h"
#include "uret/Constants.h"
#include "uret/Identity.h"
#include "uret/transfer/HttpClient.h"

#include <algorithm>
#include <utility>

namespace qv::uret {
namespace {

using namespace std::chrono_literals;
namespace property = constants::property;

constexpr std::size_t maxBatchSize = 50;
constexpr auto transferTimeLimit = 10s;
constexpr auto backoff = 300s;
/// Draining has no time for the back-off, but must not spin on a service that refuses at once.
constexpr auto drainRetryPause = 100ms;

/// The service reads the base64 as it is, without percent-encoding.
std::string assembleRequest(JsonValue const& payload)
{
    auto const text = payload.serialize();
    return "ip=1&data=" + QV::GP::binaryToBase64(text.data(), text.size());
}

} // namespace

WorkerThread::WorkerThread(EventQueueManager& queueManager, HttpClient& httpClient)
    : m_queueManager(queueManager)
    , m_httpClient(httpClient)
{
}

WorkerThread::~WorkerThread()
{
    stop(Clock::now() + finalDrainTime);
}

void WorkerThread::start()
{
    std::scoped_lock const lock(m_mutex);
    if (!m_stopping && !m_thread.joinable()) {
        m_thread = std::thread(&WorkerThread::main, this);
        m_finished = false;
    }
}

void WorkerThread::wake()
{
    std::scoped_lock const lock(m_mutex);
    m_woken = true;
    m_condition.notify_all();
}

void WorkerThread::setTransferAllowed(bool allowed)
{
    {
        std::scoped_lock const lock(m_mutex);
        m_transferAllowed = allowed;
        m_httpClient.setActive(allowed);
    }
    if (allowed) {
        wake();
    }
}

void WorkerThread::requestStop(Clock::time_point deadline)
{
    std::scoped_lock const lock(m_mutex);
    if (!std::exchange(m_stopping, true)) {
        m_deadline = deadline;
        m_condition.notify_all();
    }
}

void WorkerThread::waitUntilFinished(Clock::time_point limit)
{
    Lock lock(m_mutex);
    m_condition.wait_until(lock, limit, [this] { return m_finished; });
}

void WorkerThread::stop(Clock::time_point deadline)
{
    requestStop(deadline);

    Lock lock(m_mutex);
    m_condition.wait(lock, [this] { return m_finished; });
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_stopping = false;
}

void WorkerThread::main()
{
    this_thread::set_name("URET_Worker");
    thread::set_low_priority(this_thread::native_handle());

    Lock lock(m_mutex);
    sendUntilStopped(lock);
    drain(lock);
    m_finished = true;
    m_condition.notify_all();
}

void WorkerThread::sendUntilStopped(Lock& lock)
{
    auto const isWoken = [this] { return m_woken || m_stopping; };
    while (!m_stopping) {
        m_woken = false;
        if (!canSend()) {
            m_condition.wait(lock, isWoken);
        } else if (!trackUnlocked(lock)) {
            m_condition.wait_for(lock, backoff, isWoken);
        }
    }
}

void WorkerThread::drain(Lock& lock)
{
    while (Clock::now() < m_deadline && canSend()) {
        if (!trackUnlocked(lock)) {
            m_condition.wait_until(lock, std::min(Clock::now() + drainRetryPause, m_deadline));
        }
    }
}

bool WorkerThread::canSend() const
{
    return m_transferAllowed && !m_queueManager.empty();
}

bool WorkerThread::isOverdue()
{
    std::scoped_lock const lock(m_mutex);
    return m_stopping && Clock::now() >= m_deadline;
}

bool WorkerThread::trackUnlocked(Lock& lock)
{
    lock.unlock();
    auto const succeeded = track();
    lock.lock();
    return succeeded;
}

bool WorkerThread::track()
{
    m_configuration = cfg::loadTrackingServiceEndpointConfiguration();
    refreshConfiguration();

    if (!m_aliasSent) {
        m_aliasSent = sendAliasEvent();
    }
    return m_aliasSent && (isOverdue() || sendBatch());
}

void WorkerThread::refreshConfiguration()
{
    if (*m_refresh != Refresh::Due) {
        return;
    }
    *m_refresh = Refresh::Pending;
    cfg::updateFromInternet(m_httpClient,
                            [refresh = m_refresh](bool updated) { *refresh = updated ? Refresh::Done : Refresh::Due; });
}

bool WorkerThread::sendAliasEvent()
{
    // The names read the wrong way round, but this is how the service has recorded every user so far.
    Event event("$create_alias", true);
    event[property::alias] = ident::generateTrackingUserId().distinctId;
    event[property::distinct_id] = ident::generateUserIdAlias();
    event[property::token] = m_configuration.token;
    return transferRequest(assembleRequest(toJson(event.root))).succeeded;
}

bool WorkerThread::sendBatch()
{
    auto batch = m_queueManager.pop(maxBatchSize);
    auto const [delivered, response] = transferRequest(prepareTrackingRequest(batch));

    for (auto& item : batch) {
        if (!delivered && item.cacheable) {
            json::removeProperty(item.payload, property::token);
            m_queueManager.enqueue(std::move(item.payload));
        }
        if (item.callback) {
            item.callback(delivered, response);
        }
    }
    return delivered;
}

std::string WorkerThread::prepareTrackingRequest(Batch& batch) const
{
    std::vector<JsonValue> events;
    events.reserve(batch.size());
    for (auto& item : batch) {
        json::setProperty(item.payload, property::token, m_configuration.token);
        events.push_back(item.payload);
    }
    return assembleRequest(json::array(std::move(events)));
}

AsyncHttpResult::Outcome WorkerThread::transferRequest(std::string const& body)
{
    auto const result = std::make_shared<AsyncHttpResult>();
    m_httpClient.post(m_configuration.url, body, asyncCompletionCallback(result));
    return result->waitForResult(transferTimeLimit);
}

} // namespace qv::uret
