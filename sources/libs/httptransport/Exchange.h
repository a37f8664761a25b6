#pragma once

#include "libs/httptransport/HeadCollector.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
        Cancelled,
        /// The head of the reply passed `HeadCollector::limit`.
        HeadTooLarge,
        /// The body's receiver took no more.
        Refused,
        /// Nothing moved for the request's idle time-out.
        TimedOut,
        /// The connection, the TLS handshake or the server's HTTP failed.
        NetworkFailure,
    };

    Kind kind = Kind::Completed;
    /// What went wrong, for the log.
    std::string message;
};

/// What receives the reply. Each runs on the transport's own thread, so none may block: `head` once, when the final
/// head is complete; `body` with each piece of the body as it arrives, a few kilobytes at a time however the server
/// chunks it; `end` exactly once, last, also when there was no head. False from `head` or `body` ends the exchange as
/// refused. All three are released once `end` has returned.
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
    /// from within the receiver.
    virtual void cancel() = 0;
};

/// Sends `request` and hands the reply to `receiver`. Throws `std::invalid_argument` for an address that is not http or
/// https, and for a header that holds a line break or a NUL, before anything is sent, and `std::runtime_error` once
/// the transport has closed at the process's end. Exchanges still under way then are dropped without an end.
[[nodiscard]] std::shared_ptr<Exchange> send(Request request, Receiver receiver);

/// Starts the transport's thread now, so that it outlives a caller that is a static of its own.
void startTransport();

} // namespace qv::httptransport
