#pragma once

#include "libs/httptransport/HeadCollector.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::httptransport {

/// One HTTP request, as it goes out.
struct Request
{
    std::string method = "GET";
    /// An http or https address.
    std::string url;
    /// Sent as they are, in this order. The transport adds Host and Content-Length, and nothing else.
    std::vector<Header> headers;
    std::vector<std::uint8_t> body;
    /// The address of an HTTP proxy to send the request through; empty for none.
    std::string proxy;
    /// How long the exchange may go without a byte moving either way, from the connection on.
    std::chrono::milliseconds idleTimeout{std::chrono::seconds{30}};
};

/// How an exchange ended.
struct Outcome
{
    enum class Kind
    {
        /// The whole body has been handed on.
        Completed,
        /// The reply was a redirect, handed on whole, and not followed.
        RedirectRefused,
        Cancelled,
        /// The head of the reply passed `HeadCollector::limit`.
        HeadTooLarge,
        /// The receiver took no more.
        Refused,
        /// Nothing moved for the request's idle time-out.
        TimedOut,
        /// Bytes kept moving, but fewer than the transport's slowest rate allows.
        TooSlow,
        /// The transport ended while the exchange was under way.
        Closed,
        /// The connection, the TLS handshake or the server's HTTP failed.
        NetworkFailure,
    };

    Kind kind = Kind::Completed;
    /// What went wrong, for the log.
    std::string message;
};

/// What receives the reply. Each runs on the transport's own thread, so none may block: `head` once, when the final
/// head is complete; `body` with each piece of the body as it arrives, a few kilobytes at a time however the server
/// chunks it; `end` exactly once, last, also when there was no head and when the transport ends first. False from
/// `head` or `body` ends the exchange as refused. All three are released once `end` has returned.
struct Receiver
{
    std::function<bool(Head head)> head;
    std::function<bool(std::uint8_t const* bytes, std::size_t count)> body;
    std::function<void(Outcome outcome)> end;
};

/// An exchange under way.
class Exchange
{
public:
    virtual ~Exchange() = default;

    /// Ends the exchange as cancelled, promptly, unless it has ended already. Safe from any thread, at any time, also
    /// from within the receiver and after the transport has ended.
    virtual void cancel() = 0;
};

/// The value of the reply's Content-Length, if it has one that is a number; nothing for none, and for one that is not
/// a plain decimal number or does not fit.
[[nodiscard]] std::optional<std::uint64_t> contentLength(Head const& head);

} // namespace qv::httptransport
