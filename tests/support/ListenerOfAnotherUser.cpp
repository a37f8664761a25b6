/*
 * Forks a child that becomes another user, listens on the loopback interface and counts what
 * reaches it. Parent and child share one block of memory: the child writes its state, port and
 * counts there, and the accessors read them. The constructor returns only once the child reports
 * that it listens, and `end` kills the child before the block is unmapped.
 */
#include "tests/support/ListenerOfAnotherUser.h"

#include "tests/support/Wait.h"

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <new>
#include <stdexcept>

namespace qv::test {

/// Shared with the listening process, which writes it while this one reads it.
struct ListenerOfAnotherUser::Tally
{
    // Starts as Starting; the child moves it to Listening, or to Failed when it gives up.
    enum State : int
    {
        Starting,
        Listening,
        Failed,
    };

    std::atomic<int> state = Starting;
    std::atomic<std::uint16_t> port = 0;
    std::atomic<std::uint64_t> connections = 0;
    std::atomic<std::uint64_t> bytes = 0;
};

namespace {

constexpr std::size_t mostConnections = 32;

void serve(ListenerOfAnotherUser::Tally& tally, int listener, std::string const& greeting, bool hangsUp)
{
    // Slot 0 is the listener's and the rest belong to connections; the first `count` slots are in
    // use.
    std::array<pollfd, mostConnections + 1> items{};
    items[0] = {.fd = listener, .events = POLLIN, .revents = 0};
    std::size_t count = 1;
    std::array<char, 4096> buffer{};
    while (::poll(items.data(), count, -1) >= 0) {
        for (std::size_t index = 1; index < count; ++index) {
            if (items[index].revents == 0) {
                continue;
            }
            // Hang-ups and errors come through here too: recv then returns 0 or less once no bytes
            // are left, and the connection is closed.
            auto const read = ::recv(items[index].fd, buffer.data(), buffer.size(), 0);
            if (read > 0) {
                tally.bytes += static_cast<std::uint64_t>(read);
            } else {
                ::close(items[index].fd);
                // The last entry fills the gap, and stepping back makes the loop look at it next.
                // With count 4 and index 1, entry 3 moves to slot 1, count becomes 3 and index 1
                // is visited again.
                items[index--] = items[--count];
            }
        }
        if ((items[0].revents & POLLIN) && count < items.size()) {
            auto const connection = ::accept(listener, nullptr, nullptr);
            if (connection >= 0) {
                // Counted before the greeting is sent, so a peer that has read the greeting is
                // already in the count.
                ++tally.connections;
                ::send(connection, greeting.data(), greeting.size(), MSG_NOSIGNAL);
                if (hangsUp) {
                    ::close(connection);
                    continue;
                }
                items[count++] = {.fd = connection, .events = POLLIN, .revents = 0};
            }
        }
    }
}

/// The listener proper, in the child: nothing but system calls, since the parent may have had other threads.
int listenAs(ListenerOfAnotherUser::Tally& tally, std::uint16_t port, std::string const& greeting,
             ListenerOfAnotherUser::Manner manner)
{
    auto const user = ListenerOfAnotherUser::user;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The user comes last, because giving up root first would take away the right to change the
    // groups.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0) {
        return 1;
    }
    auto const listener = ::socket(AF_INET, SOCK_STREAM, 0);
    int const reuse = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (manner == ListenerOfAnotherUser::Manner::TakesOnceBytesCome) {
        int const seconds = 60;
        ::setsockopt(listener, IPPROTO_TCP, TCP_DEFER_ACCEPT, &seconds, sizeof seconds);
    }
    sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof address;
    // For port 0 the kernel chooses at bind, and getsockname writes its choice back into
    // `address`.
    if (::bind(listener, reinterpret_cast<sockaddr const*>(&address), size) != 0 || ::listen(listener, 16) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return 1;
    }
    // The port must be stored before the state, since the parent may read it as soon as it sees
    // Listening.
    tally.port = ntohs(address.sin_port);
    tally.state = ListenerOfAnotherUser::Tally::Listening;
    serve(tally, listener, greeting, manner == ListenerOfAnotherUser::Manner::HangsUpAtOnce);
    return 0;
}

} // namespace

ListenerOfAnotherUser::ListenerOfAnotherUser(std::uint16_t port, std::string greeting, Manner manner)
{
    // Shared, so that both processes see the same pages after the fork; a private mapping would
    // leave the parent with zeros.
    auto* const memory = ::mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        throw std::runtime_error("No memory to share with a listener");
    }
    m_tally = new (memory) Tally;
    m_process = ::fork();
    if (m_process == 0) {
        auto const failed = listenAs(*m_tally, port, greeting, manner);
        // Reached when the setup fails, and also when serving ends because poll failed.
        m_tally->state = Tally::Failed;
        ::_exit(failed);
    }
    // A failed fork skips the wait. The second look at the state tells a child that failed from
    // one that listens.
    if (m_process < 0 || !waitUntil([this] { return m_tally->state != Tally::Starting; })
        || m_tally->state != Tally::Listening) {
        // The destructor does not run for an object whose constructor throws, so the child and the
        // memory are released here.
        end();
        throw std::runtime_error("No listener of user " + std::to_string(user) + " on port " + std::to_string(port));
    }
}

ListenerOfAnotherUser::~ListenerOfAnotherUser()
{
    end();
}

void ListenerOfAnotherUser::end()
{
    // The check matters: kill with -1 would signal every process that this one may signal.
    // Resetting both members lets `end` be called again.
    if (m_process > 0) {
        ::kill(m_process, SIGKILL);
        ::waitpid(m_process, nullptr, 0);
        m_process = -1;
    }
    if (m_tally) {
        m_tally->~Tally();
        ::munmap(m_tally, sizeof(Tally));
        m_tally = nullptr;
    }
}

std::uint16_t ListenerOfAnotherUser::port() const
{
    return m_tally->port;
}

std::uint64_t ListenerOfAnotherUser::connections() const
{
    return m_tally->connections;
}

std::uint64_t ListenerOfAnotherUser::bytesReceived() const
{
    // Counts what the child has read so far, so bytes sent a moment ago may still be missing.
    return m_tally->bytes;
}

} // namespace qv::test
