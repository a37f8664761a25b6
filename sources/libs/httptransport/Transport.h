#pragma once

#include "libs/httptransport/Exchange.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace qv::httptransport {

/// What the transport allows every exchange, whoever sends it.
struct TransportLimits
{
    /// An exchange that moves fewer bytes a second than this on average over a whole `slowPeriod`, both ways together
    /// and its head too, is ended as too slow; `PaceMeter` says from when it is measured (from the first byte of the
    /// reply: a server that thinks before it answers is bounded by the idle time-out alone). A server can keep an
    /// idle time-out from ever running out with a byte now and then, or with a burst now and then; this bound makes
    /// it end. A kibibyte a second is far below any link that the product works over (a poor mobile link moves 16),
    /// and yet a server that drips its reply below it has lost any use.
    std::size_t slowestRate = 1024;
    /// Long enough to ride out a stall of the network or of the server before a large reply, short enough that a
    /// person waiting at the sign-in form is not kept for long.
    std::chrono::seconds slowPeriod{60};
};

/// The HTTP transport of the process: one thread that runs every exchange, over one multi handle that only it touches,
/// under the same limits for all. Made and ended by the composition root, which hands it by reference to those who
/// send; they are done sending before it ends. `send` is safe from any thread, also from within a receiver.
class Transport final
{
public:
    explicit Transport(TransportLimits limits = {});
    /// Ends each exchange still under way as closed, and waits for the thread. The exchanges that callers still hold
    /// may be cancelled afterwards, which does nothing.
    ~Transport();

    Transport(Transport const&) = delete;
    Transport& operator=(Transport const&) = delete;

    /// Sends `request` and hands the reply to `receiver`. Throws `std::invalid_argument` for an address that is not
    /// http or https, and for a header that holds a line break or a NUL, before anything is sent, and
    /// `std::runtime_error` once the transport has begun to end.
    [[nodiscard]] std::shared_ptr<Exchange> send(Request request, Receiver receiver);

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
};

} // namespace qv::httptransport
