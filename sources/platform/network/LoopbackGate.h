#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::platform {

/// Lets this process reach TCP ports on the loopback interface only where a user whom we trust holds them, for a
/// library that makes its own connections and writes into each as soon as it is made, as ZeroMQ does. The library
/// connects to the port's entrance, a Unix socket of this gate, instead; the gate answers each such connection with a
/// TCP connection of its own to the port and asks the kernel who owns the socket at the far end of that very connection
/// (`loopbackPeerOwner`). Only when `isTrustedOwner` accepts that user are bytes passed, both ways, until each side has
/// ended: a side that ends has all that it sent handed on, in order, before the other is told of the end by a
/// half-close, and the other way goes on until its side ends too. A side that has gone still has what the other sends
/// read, and dropped, until the other ends or has taken all that was written to it, since a connection closed with
/// bytes unread is reset and loses what it still had on its way. A side that fails closes both. Otherwise both are
/// closed with nothing read from either or written to the port, and the library, which sees its connection break, makes
/// it anew, and so meets the next check. A connection to an entrance from another process is closed unread, so that
/// nobody reaches the ports in our name.
///
/// All of this happens on one thread of the gate's own, from construction to destruction.
class LoopbackGate
{
public:
    /// A connection to `port` that was not let through, and the user who holds the port, if the kernel named one.
    struct Refusal
    {
        std::uint16_t port = 0;
        std::optional<unsigned> owner;
    };

    /// Called on the gate's thread when a port is found held by someone whom we do not trust, and not again for the
    /// same one until a user whom we trust has held the port, however often the library tries and however often the
    /// holder hangs up on it.
    using RefusalReport = std::function<void(Refusal const&)>;

    /// Throws `std::system_error` when the entrances or the thread cannot be made.
    LoopbackGate(std::vector<std::uint16_t> const& ports, RefusalReport report);
    ~LoopbackGate();

    LoopbackGate(LoopbackGate const&) = delete;
    LoopbackGate& operator=(LoopbackGate const&) = delete;

    /// The name of the entrance to `port` among the abstract Unix socket names, written with a leading "@". Throws
    /// `std::out_of_range` for a port that the gate was not made for.
    [[nodiscard]] std::string const& entrance(std::uint16_t port) const;

private:
    class Keeper;
    std::unique_ptr<Keeper> m_keeper;
};

} // namespace qv::platform
