#pragma once

#include "libs/httptransport/Exchange.h"
#include "libs/httptransport/PaceMeter.h"
#include "libs/httptransport/Transport.h"

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qv::httptransport {

class Transfer;

/// Where a transfer's cancellation goes while its transport runs. Part of the transport, not for its callers.
class CancellationQueue
{
public:
    virtual void cancel(std::weak_ptr<Transfer> transfer) = 0;

protected:
    ~CancellationQueue() = default;
};

/// One exchange: its easy handle, what it sends and what receives the reply. Part of the transport, not for its
/// callers. Made by the caller's thread; from then on only the transport's thread touches it, but for `cancel`.
class Transfer final : public Exchange, public std::enable_shared_from_this<Transfer>
{
public:
    using Clock = std::chrono::steady_clock;

    /// Throws as `Transport::send` says.
    Transfer(Request request, Receiver receiver, TransportLimits const& limits, CancellationQueue& queue);
    ~Transfer() override;

    Transfer(Transfer const&) = delete;
    Transfer& operator=(Transfer const&) = delete;

    void cancel() override;

    /// The transfer whose handle this is.
    [[nodiscard]] static Transfer& of(CURL* handle);
    [[nodiscard]] CURL* handle() const { return m_handle; }

    [[nodiscard]] bool idleSince(Clock::time_point now) const { return now - m_lastActivity >= idleTimeout(); }
    [[nodiscard]] Clock::time_point idleDeadline() const { return m_lastActivity + idleTimeout(); }
    /// Whether the exchange went slower than the slowest rate, as `PaceMeter::crawledUntil` says.
    [[nodiscard]] bool crawledUntil(Clock::time_point now) { return m_pace.crawledUntil(now); }
    /// The idle time-out counts from now.
    void startClock() { m_lastActivity = Clock::now(); }

    /// Hands the outcome on and lets go of the receiver and the handle. A failure that the callbacks met explains the
    /// transport's own end better than the transport can.
    void end(Outcome::Kind kind, std::string message);
    /// `end` with what libcurl made of the exchange.
    void end(CURLcode result);

private:
    [[nodiscard]] std::chrono::milliseconds idleTimeout() const;
    [[nodiscard]] Outcome outcomeOf(Outcome::Kind kind, std::string message) const;
    void configure();
    void configureMethod();
    void configureCallbacks();
    void release();
    /// No cancellation reaches the queue from now on.
    void detach();

    /// Returns what libcurl takes as a refusal, for the callbacks to return.
    std::size_t fail(Outcome::Kind kind, std::string message);
    static std::size_t onHeaderLine(char* bytes, std::size_t size, std::size_t count, void* self);
    bool deliverHead();
    static std::size_t onBody(char* bytes, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                          curl_off_t uploaded);

    Request const m_request;
    Receiver m_receiver;
    CURLU* m_url = nullptr;
    CURL* m_handle = nullptr;
    curl_slist* m_headers = nullptr;
    std::array<char, CURL_ERROR_SIZE> m_errorText{};

    std::mutex m_queueMutex;
    // Until the transfer ends, or the transport does.
    CancellationQueue* m_queue;

    // The transport's thread alone uses what follows.
    HeadCollector m_head;
    bool m_headDelivered = false;
    int m_status = 0;
    std::optional<Outcome::Kind> m_failure;
    std::string m_failureMessage;
    Clock::time_point m_lastActivity = Clock::now();
    curl_off_t m_downloaded = 0;
    curl_off_t m_uploaded = 0;
    PaceMeter m_pace;
};

} // namespace qv::httptransport
