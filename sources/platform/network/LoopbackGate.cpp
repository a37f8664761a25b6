#include "platform/network/LoopbackGate.h"

#include "platform/TcpSocket.h"
#include "platform/Thread.h"
#include "platform/detail/SocketOption.h"
#include "platform/detail/SystemCall.h"
#include "platform/detail/WakeEvent.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/Trust.h"
#include "platform/network/LoopbackPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <list>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace qv::platform {
namespace {

/// Connections that wait to be taken at an entrance. The library makes one at a time for each of its sockets.
constexpr int entranceBacklog = 16;

/// What a passage holds for each direction. The daemon's messages pass in a few rounds of this.
constexpr std::size_t flowCapacity = 64 * 1024;

constexpr short hangUp = POLLHUP | POLLERR | POLLNVAL;

/// What the gate gives up to make room for one connection when the process has no descriptor left.
constexpr auto reserveFile = "/dev/null";

/// How long the entrances are left out of the poll when not even the reserve made room for a connection, as when
/// another thread took the descriptor that it gave up, before the gate tries again.
constexpr int starvedMilliseconds = 100;

struct Passed
{
};
/// What the gate last told of a port, so that a holder is reported once and not at every try. A port found free says
/// nothing of who held it, and leaves this as it was.
using Outcome = std::variant<std::monostate, Passed, LoopbackGate::Refusal>;

/// Whether a refusal says what was not reported since the port was last passed: a holder other than the one reported,
/// or, with none reported, one that the kernel does not name. A holder that hangs up at once is sometimes gone before
/// the kernel is asked, and is named by nobody then, yet is still the one that was reported.
bool isNews(Outcome const& last, LoopbackGate::Refusal const& next)
{
    auto const* reported = std::get_if<LoopbackGate::Refusal>(&last);
    return !reported || (next.owner && next.owner != reported->owner);
}

struct Entrance
{
    std::uint16_t port;
    FileDescriptor listener;
    std::string name;
    Outcome last;
};

/// One direction of a passage: the bytes read from one side and not yet written to the other, and how far the
/// direction has come. A side that ends has everything that it sent handed on before the other side is told of the end
/// with a half-close, so that the other way goes on until that side ends too.
class Flow
{
public:
    /// What the side that this flow reads from is waited for. A side that has ended stays readable for good, and one
    /// whose bytes have nowhere to go yet is left unread, so that neither wakes the gate for nothing.
    [[nodiscard]] short readEvents() const { return !m_ended && (m_sinkGone || hasRoom()) ? POLLIN : 0; }
    /// What the side that this flow writes to is waited for.
    [[nodiscard]] short writeEvents() const { return !m_sinkGone && !isEmpty() ? POLLOUT : 0; }

    /// Whether nothing more will pass this way: the side that it reads from has ended, and everything was handed on
    /// and the end told, or the side that it went to has gone.
    [[nodiscard]] bool isDone() const { return m_ended && (m_told || m_sinkGone); }
    /// Whether the side that it writes to has gone, so that what its source sends is only read and dropped.
    [[nodiscard]] bool hasLostItsSink() const { return m_sinkGone; }

    /// Moves what it can from `source` to `sink`, given what poll said of each. False when either failed in a way that
    /// ends the whole passage.
    bool move(int source, short sourceEvents, int sink)
    {
        if ((readEvents() != 0 && (sourceEvents & (POLLIN | hangUp)) && !readFrom(source))
            || (writeEvents() != 0 && !writeTo(sink))) {
            return false;
        }
        if (m_sinkGone) {
            m_begin = m_end = 0;
        }
        if (m_ended && isEmpty() && !m_told && !m_sinkGone) {
            // The sink may have gone meanwhile, and then there is nobody left to tell.
            static_cast<void>(::shutdown(sink, SHUT_WR));
            m_told = true;
        }
        return true;
    }

private:
    [[nodiscard]] bool hasRoom() const { return m_end < m_bytes.size(); }
    [[nodiscard]] bool isEmpty() const { return m_begin == m_end; }

    bool readFrom(int source)
    {
        auto const read = detail::uninterrupted(
            [&] { return ::recv(source, m_bytes.data() + m_end, m_bytes.size() - m_end, MSG_DONTWAIT); });
        if (read > 0) {
            m_end += static_cast<std::size_t>(read);
            return true;
        }
        // A peer that hangs up with bytes of ours unread resets the connection, but the reset comes only after all
        // that it sent was read: it has ended all the same.
        m_ended = read == 0 || errno == ECONNRESET;
        return m_ended || errno == EAGAIN || errno == EWOULDBLOCK;
    }

    bool writeTo(int sink)
    {
        auto const written = detail::uninterrupted(
            [&] { return ::send(sink, m_bytes.data() + m_begin, m_end - m_begin, MSG_DONTWAIT | MSG_NOSIGNAL); });
        if (written < 0) {
            if (errno == EPIPE || errno == ECONNRESET) {
                // Nobody reads this way any more, yet the source is still read to its end and what it sends dropped:
                // a TCP connection closed with bytes unread is reset, and a reset throws away what the other way
                // still has on its way to that side.
                m_sinkGone = true;
                return true;
            }
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        m_begin += static_cast<std::size_t>(written);
        if (m_begin == m_end) {
            m_begin = m_end = 0;
        }
        return true;
    }

    std::vector<char> m_bytes = std::vector<char>(flowCapacity);
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_ended = false;
    bool m_told = false;
    bool m_sinkGone = false;
};

/// One connection of the library, and the one of ours to the port that answers it for its whole life. Nothing of the
/// one is ever written into another, so what the library sends reaches only the peer that was checked for it.
struct Passage
{
    Entrance& entrance;
    FileDescriptor inner;
    FileDescriptor outer;
    bool open = false;
    Flow toPort;
    Flow toLibrary;
};

FileDescriptor listenAtAnEntrance()
{
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener) {
        detail::throwLastError("socket");
    }
    // An address of nothing but the family has the kernel choose a free abstract name, which nobody can have taken.
    sockaddr_un const address{.sun_family = AF_UNIX, .sun_path = {}};
    if (::bind(listener.get(), reinterpret_cast<sockaddr const*>(&address), sizeof address.sun_family) != 0) {
        detail::throwLastError("bind");
    }
    if (::listen(listener.get(), entranceBacklog) != 0) {
        detail::throwLastError("listen");
    }
    return listener;
}

std::string abstractNameOf(int listener)
{
    sockaddr_un address{};
    socklen_t size = sizeof address;
    if (::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        detail::throwLastError("getsockname");
    }
    auto const nameSize = size - offsetof(sockaddr_un, sun_path) - 1;
    return "@" + std::string(address.sun_path + 1, nameSize);
}

bool isOurOwnProcess(int connection)
{
    auto const credentials = detail::socketOption<ucred>(connection, SO_PEERCRED);
    return credentials && credentials->pid == ::getpid();
}

/// Whether the far end has not hung up yet. One that has is named by nobody, and tells nothing of who holds the port.
bool isStillMade(int connection)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    return ::getsockopt(connection, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_state == TCP_ESTABLISHED;
}

/// Whether the far end of a TCP connection has taken everything that was written to it, its end included.
bool hasTakenEverything(int connection)
{
    int unacknowledged = 0;
    return ::ioctl(connection, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
}

/// Starts a connection to the port. Invalid when the port refused it at once, as it does with nobody listening.
FileDescriptor connectToPort(std::uint16_t port)
{
    auto socket = openTcpSocket();
    sockaddr_in const address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {.s_addr = htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    auto const started = detail::uninterrupted(
        [&] { return ::connect(socket.get(), reinterpret_cast<sockaddr const*>(&address), sizeof address); });
    return started == 0 || errno == EINPROGRESS ? std::move(socket) : FileDescriptor();
}

} // namespace

class LoopbackGate::Keeper
{
public:
    Keeper(std::vector<std::uint16_t> const& ports, RefusalReport report)
        : m_report(std::move(report))
    {
        for (auto const port : ports) {
            auto listener = listenAtAnEntrance();
            auto name = abstractNameOf(listener.get());
            m_entrances.push_back({.port = port, .listener = std::move(listener), .name = std::move(name), .last = {}});
        }
        m_thread = std::thread([this] {
            std::ignore = setCurrentThreadName("LoopbackGate");
            keepUntilWoken();
        });
    }

    ~Keeper()
    {
        m_wake.signal();
        m_thread.join();
    }

    Keeper(Keeper const&) = delete;
    Keeper& operator=(Keeper const&) = delete;

    [[nodiscard]] std::string const& entrance(std::uint16_t port) const
    {
        auto const found = std::ranges::find(m_entrances, port, &Entrance::port);
        if (found == m_entrances.end()) {
            throw std::out_of_range("No entrance to port " + std::to_string(port));
        }
        return found->name;
    }

private:
    void keepUntilWoken()
    {
        std::vector<pollfd> items;
        while (true) {
            items.clear();
            items.push_back({.fd = m_wake.descriptor(), .events = POLLIN, .revents = 0});
            for (auto const& entrance : m_entrances) {
                items.push_back({.fd = m_starved ? -1 : entrance.listener.get(), .events = POLLIN, .revents = 0});
            }
            for (auto const& passage : m_passages) {
                auto const [inner, outer] = interests(passage);
                items.push_back(inner);
                items.push_back(outer);
            }
            auto const timeout = m_starved ? starvedMilliseconds : -1;
            m_starved = false;
            if (detail::uninterrupted([&] { return ::poll(items.data(), items.size(), timeout); }) < 0
                || items.front().revents != 0) {
                return;
            }
            serve(items);
        }
    }

    /// What each side of a passage is waited for. Before its check the far side is waited for only to be connected,
    /// and the library's side not at all: whatever it has written stays unread until then. Afterwards a side is left
    /// out of the poll while nothing can be done with it, since a side that has hung up would wake it at once, for
    /// good.
    static std::pair<pollfd, pollfd> interests(Passage const& passage)
    {
        auto const item = [](FileDescriptor const& side, short events) {
            return pollfd{.fd = events != 0 ? side.get() : -1, .events = events, .revents = 0};
        };
        if (!passage.open) {
            // Polled for nothing, the library's side still tells when it hangs up.
            return {{.fd = passage.inner.get(), .events = 0, .revents = 0}, item(passage.outer, POLLOUT)};
        }
        return {item(passage.inner, passage.toPort.readEvents() | passage.toLibrary.writeEvents()),
                item(passage.outer, passage.toLibrary.readEvents() | passage.toPort.writeEvents())};
    }

    void serve(std::vector<pollfd> const& items)
    {
        auto item = items.begin() + 1;
        for (auto& entrance : m_entrances) {
            if ((item++)->revents & POLLIN) {
                admitAll(entrance);
            }
        }
        // The passages admitted just now come last and were not polled yet.
        auto const polled = static_cast<std::size_t>(items.end() - item) / 2;
        auto passage = m_passages.begin();
        for (std::size_t index = 0; index < polled; ++index, item += 2) {
            auto const inner = item->revents;
            auto const outer = (item + 1)->revents;
            auto const goesOn = passage->open ? pump(*passage, inner, outer) : check(*passage, inner, outer);
            passage = goesOn ? std::next(passage) : m_passages.erase(passage);
        }
    }

    void admitAll(Entrance& entrance)
    {
        while (auto inner = acceptConnection(entrance.listener.get())) {
            admit(entrance, std::move(inner));
        }
        if (errno == EMFILE || errno == ENFILE) {
            m_starved = !turnAwayOne(entrance);
        }
    }

    void admit(Entrance& entrance, FileDescriptor inner)
    {
        if (!isOurOwnProcess(inner.get())) {
            return;
        }
        auto outer = connectToPort(entrance.port);
        if (!outer) {
            return;
        }
        m_passages.push_back({.entrance = entrance, .inner = std::move(inner), .outer = std::move(outer)});
    }

    /// A connection left waiting keeps its entrance readable, and would wake this thread again at once, for good. The
    /// reserve makes room to take it and hang up; the library, which sees it break, tries again a while later. False
    /// when there was no room even so, and the connection still waits.
    bool turnAwayOne(Entrance& entrance)
    {
        m_reserve = FileDescriptor();
        auto const turnedAway = static_cast<bool>(acceptConnection(entrance.listener.get()));
        m_reserve = FileDescriptor::open(reserveFile, O_RDONLY);
        return turnedAway;
    }

    /// Opens the passage once its connection to the port is made and the peer of that very connection is trusted.
    bool check(Passage& passage, short inner, short outer)
    {
        if (inner & hangUp) {
            return false; // The library gave up waiting.
        }
        if (!(outer & (POLLOUT | hangUp))) {
            return true;
        }
        auto const error = detail::socketOption<int>(passage.outer.get(), SO_ERROR);
        if (!error || *error != 0) {
            return false;
        }
        auto const owner = loopbackPeerOwner(passage.outer.get());
        if (!owner && !isStillMade(passage.outer.get())) {
            return false; // As a daemon that quits just then may do.
        }
        if (!owner || !isTrustedOwner(*owner)) {
            refuse(passage.entrance, Refusal{.port = passage.entrance.port, .owner = owner});
            return false;
        }
        passage.entrance.last = Passed{};
        passage.open = true;
        return true;
    }

    void refuse(Entrance& entrance, Refusal const& refusal)
    {
        if (!isNews(entrance.last, refusal)) {
            return;
        }
        entrance.last = refusal;
        if (m_report) {
            m_report(refusal);
        }
    }

    /// Moves what each side has for the other. The passage lasts until both ways are done, or until a side fails, and
    /// then both are closed.
    static bool pump(Passage& passage, short inner, short outer)
    {
        auto const innerSide = passage.inner.get();
        auto const outerSide = passage.outer.get();
        if (((inner | outer) & POLLNVAL) || !passage.toPort.move(innerSide, inner, outerSide)
            || !passage.toLibrary.move(outerSide, outer, innerSide)) {
            return false;
        }
        if (passage.toPort.isDone() && passage.toLibrary.isDone()) {
            return false;
        }
        // Once the library has gone, the port's side is read only so that closing it resets nothing that is still on
        // its way there. When all of that has arrived, a daemon that goes on sending is not read for ever.
        return !(passage.toPort.isDone() && passage.toLibrary.hasLostItsSink() && hasTakenEverything(outerSide));
    }

    RefusalReport m_report;
    FileDescriptor m_reserve = FileDescriptor::open(reserveFile, O_RDONLY);
    /// Whether the last connection at an entrance could be neither taken nor turned away.
    bool m_starved = false;
    std::vector<Entrance> m_entrances;
    std::list<Passage> m_passages;
    detail::WakeEvent m_wake;
    std::thread m_thread;
};

LoopbackGate::LoopbackGate(std::vector<std::uint16_t> const& ports, RefusalReport report)
    : m_keeper(std::make_unique<Keeper>(ports, std::move(report)))
{
}

LoopbackGate::~LoopbackGate() = default;

std::string const& LoopbackGate::entrance(std::uint16_t port) const
{
    return m_keeper->entrance(port);
}

} // namespace qv::platform
