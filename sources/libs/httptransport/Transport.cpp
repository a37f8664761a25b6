/*
 * Runs all exchanges on one thread around a libcurl multi handle. Other threads only put transfers
 * and cancellations into lists under a mutex and wake the thread. It takes both lists at once,
 * adds, cancels, lets libcurl work, ends what finished or stalled, and sleeps until something
 * happens or a deadline nears. Receivers are called on this thread without the mutex held, so they
 * may send or cancel, but one that blocks holds up all exchanges.
 */
#include "libs/httptransport/Transport.h"

#include "libs/httptransport/Transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace qv::httptransport {

namespace {

using Clock = Transfer::Clock;

/// The longest that the thread sleeps without looking at the idle time-outs.
constexpr std::chrono::milliseconds longestWait{1000};

/// libcurl's process-wide state, for as long as a transport needs it.
class CurlLibrary
{
public:
    CurlLibrary() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlLibrary() { curl_global_cleanup(); }

    CurlLibrary(CurlLibrary const&) = delete;
    CurlLibrary& operator=(CurlLibrary const&) = delete;
};

/// The multi handle, which only the transport's thread touches after its start.
class MultiHandle
{
public:
    MultiHandle()
        : m_multi(curl_multi_init())
    {
        if (m_multi == nullptr) {
            throw std::bad_alloc{};
        }
    }
    ~MultiHandle() { curl_multi_cleanup(m_multi); }

    MultiHandle(MultiHandle const&) = delete;
    MultiHandle& operator=(MultiHandle const&) = delete;

    [[nodiscard]] CURLM* get() const { return m_multi; }

private:
    CURLM* m_multi;
};

} // namespace

/// The thread and the work that other threads hand it.
class Transport::Engine final : public CancellationQueue
{
public:
    explicit Engine(TransportLimits limits)
        : m_limits(limits)
        , m_thread([this] { run(); })
    {
    }

    ~Engine()
    {
        {
            std::scoped_lock const lock{m_mutex};
            m_stopping = true;
            curl_multi_wakeup(m_multi.get());
        }
        // Joined outside the lock, as the thread needs the mutex in `takeWork` to see that it must
        // stop.
        m_thread.join();
    }

    Engine(Engine const&) = delete;
    Engine& operator=(Engine const&) = delete;

    std::shared_ptr<Exchange> send(Request request, Receiver receiver)
    {
        // Made before the lock is taken, so that a bad address or header throws on the caller's
        // thread with nothing queued. It must be owned by a `shared_ptr`, because
        // `Transfer::cancel` uses `weak_from_this`.
        auto transfer = std::make_shared<Transfer>(std::move(request), std::move(receiver), m_limits, *this);
        std::scoped_lock const lock{m_mutex};
        if (m_stopping) {
            throw std::runtime_error{"The transport has closed"};
        }
        m_added.push_back(transfer);
        curl_multi_wakeup(m_multi.get());
        return transfer;
    }

    void cancel(std::weak_ptr<Transfer> transfer) override
    {
        std::scoped_lock const lock{m_mutex};
        m_cancelled.push_back(std::move(transfer));
        curl_multi_wakeup(m_multi.get());
    }

private:
    /// What other threads have handed the thread since it last looked.
    struct Work
    {
        std::vector<std::shared_ptr<Transfer>> added;
        std::vector<std::weak_ptr<Transfer>> cancelled;
        bool stopping = false;
    };

    void run();
    [[nodiscard]] Work takeWork();
    void admit(std::vector<std::shared_ptr<Transfer>> added);
    void cancelAll(std::vector<std::weak_ptr<Transfer>> const& cancelled);
    void performAndCollect();
    [[nodiscard]] std::chrono::milliseconds endStalledTransfers();
    void waitForActivity(std::chrono::milliseconds longest);
    void closeAll(std::vector<std::shared_ptr<Transfer>> added);
    void finish(Transfer& transfer, Outcome::Kind kind, std::string message);
    void finish(Transfer& transfer, CURLcode result);
    [[nodiscard]] std::shared_ptr<Transfer> takeActive(Transfer const& transfer);

    TransportLimits const m_limits;
    // Declared ahead of the multi handle, so that libcurl is set up before it and cleaned up after
    // it.
    CurlLibrary const m_library;
    MultiHandle const m_multi;

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Transfer>> m_added;
    std::vector<std::weak_ptr<Transfer>> m_cancelled;
    bool m_stopping = false;

    // The thread's alone: the transfers in the multi handle, which each hold their own in its private pointer.
    std::vector<std::shared_ptr<Transfer>> m_active;
    // Last on purpose: the thread starts in the constructor and uses the members above at once.
    std::thread m_thread;
};

void Transport::Engine::run()
{
    auto work = takeWork();
    while (!work.stopping) {
        admit(std::move(work.added));
        // After the additions, so that a request cancelled at once is found.
        cancelAll(work.cancelled);
        performAndCollect();
        waitForActivity(endStalledTransfers());
        work = takeWork();
    }
    // Cancellations taken together with the stop are not carried out; those transfers end as
    // `Closed`.
    closeAll(std::move(work.added));
}

Transport::Engine::Work Transport::Engine::takeWork()
{
    Work work;
    // Held only for the swaps. Ending a transfer takes that transfer's own mutex, which
    // `Transfer::cancel` holds while it waits for this one, so doing both here could deadlock.
    std::scoped_lock const lock{m_mutex};
    work.added.swap(m_added);
    work.cancelled.swap(m_cancelled);
    work.stopping = m_stopping;
    return work;
}

void Transport::Engine::admit(std::vector<std::shared_ptr<Transfer>> added)
{
    for (auto& transfer : added) {
        // Time spent in the queue does not count towards the idle time-out.
        transfer->startClock();
        if (curl_multi_add_handle(m_multi.get(), transfer->handle()) == CURLM_OK) {
            m_active.push_back(std::move(transfer));
        } else {
            transfer->end(Outcome::Kind::NetworkFailure, "The transport took no more requests");
        }
    }
}

void Transport::Engine::cancelAll(std::vector<std::weak_ptr<Transfer>> const& cancelled)
{
    for (auto const& weak : cancelled) {
        if (auto const transfer = weak.lock()) {
            finish(*transfer, Outcome::Kind::Cancelled, "Cancelled");
        }
    }
}

void Transport::Engine::performAndCollect()
{
    int running = 0;
    curl_multi_perform(m_multi.get(), &running);
    int left = 0;
    while (auto const* const message = curl_multi_info_read(m_multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE) {
            // The message is no longer valid once its handle leaves the multi handle, so the
            // transfer and the result are read out as arguments before `finish` removes it.
            finish(Transfer::of(message->easy_handle), message->data.result);
        }
    }
}

std::chrono::milliseconds Transport::Engine::endStalledTransfers()
{
    auto const now = Clock::now();
    // Gathered first and ended afterwards, because `finish` erases from `m_active` and would upset
    // the loop over it.
    std::vector<Transfer*> idle;
    std::vector<Transfer*> crawling;
    // The pace has no deadline in this sum. The one-second cap is what gets a crawling transfer
    // looked at in time, even if its idle deadline is minutes away.
    auto earliest = now + longestWait;
    for (auto const& transfer : m_active) {
        if (transfer->idleSince(now)) {
            idle.push_back(transfer.get());
        } else if (transfer->crawledUntil(now)) {
            crawling.push_back(transfer.get());
        } else {
            earliest = std::min(earliest, transfer->idleDeadline());
        }
    }
    for (auto* const transfer : idle) {
        finish(*transfer, Outcome::Kind::TimedOut, "Nothing arrived within the time-out");
    }
    for (auto* const transfer : crawling) {
        finish(*transfer, Outcome::Kind::TooSlow, "The reply arrived slower than the slowest rate allowed");
    }
    if (!idle.empty() || !crawling.empty()) {
        return std::chrono::milliseconds{0};
    }
    // Rounded up: with 2.4 ms left the wait is 3 ms, where 2 ms would wake the thread before the
    // deadline with nothing to end.
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(earliest - now), std::chrono::milliseconds{0});
}

void Transport::Engine::waitForActivity(std::chrono::milliseconds longest)
{
    // A wake-up sent before this call is remembered and makes it return at once, so work handed
    // over since `takeWork` does not wait.
    curl_multi_poll(m_multi.get(), nullptr, 0, static_cast<int>(longest.count()), nullptr);
}

void Transport::Engine::closeAll(std::vector<std::shared_ptr<Transfer>> added)
{
    // Those that waiting callers rely on learn of the end; nothing new comes in meanwhile.
    for (auto const& transfer : std::exchange(m_active, {})) {
        curl_multi_remove_handle(m_multi.get(), transfer->handle());
        transfer->end(Outcome::Kind::Closed, "The transport has closed");
    }
    // These never entered the multi handle, so there is nothing to remove them from.
    for (auto const& transfer : added) {
        transfer->end(Outcome::Kind::Closed, "The transport has closed");
    }
}

std::shared_ptr<Transfer> Transport::Engine::takeActive(Transfer const& transfer)
{
    auto const found = std::ranges::find_if(m_active, [&transfer](auto const& one) { return one.get() == &transfer; });
    if (found == m_active.end()) {
        return nullptr;
    }
    auto taken = std::move(*found);
    m_active.erase(found);
    // Must come before `end`, which frees the easy handle. The returned pointer keeps the transfer
    // alive meanwhile, as the caller may long have dropped its own.
    curl_multi_remove_handle(m_multi.get(), taken->handle());
    return taken;
}

void Transport::Engine::finish(Transfer& transfer, Outcome::Kind kind, std::string message)
{
    // A transfer that has ended already is no longer active, and its outcome stays what it was.
    if (auto const taken = takeActive(transfer)) {
        taken->end(kind, std::move(message));
    }
}

void Transport::Engine::finish(Transfer& transfer, CURLcode result)
{
    if (auto const taken = takeActive(transfer)) {
        taken->end(result);
    }
}

Transport::Transport(TransportLimits limits)
    : m_engine(std::make_unique<Engine>(limits))
{
}

Transport::~Transport() = default;

std::shared_ptr<Exchange> Transport::send(Request request, Receiver receiver)
{
    return m_engine->send(std::move(request), std::move(receiver));
}

} // namespace qv::httptransport
