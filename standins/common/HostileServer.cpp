#include "standins/common/HostileServer.h"

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace standins {

namespace {

constexpr std::size_t mostRequestHead = 64 * 1024;
constexpr std::size_t pieceSize = 64 * 1024;

bool sendAll(int socket, std::string_view bytes, std::atomic<bool> const& stopping)
{
    while (!bytes.empty()) {
        if (stopping) {
            return false;
        }
        auto const sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

std::uint64_t declaredLength(std::string const& head)
{
    std::string lower(head.size(), '\0');
    std::ranges::transform(head, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto const at = lower.find("\ncontent-length:");
    if (at == std::string::npos) {
        return 0;
    }
    return std::strtoull(lower.c_str() + at + 16, nullptr, 10);
}

/// Reads until the end of the first request's head, and returns where that ends in `received`, after its last line
/// end; npos when the peer gave none.
std::size_t readHead(int socket, std::string& received)
{
    std::array<char, 4096> buffer{};
    std::size_t end = std::string::npos;
    while ((end = received.find("\r\n\r\n")) == std::string::npos) {
        if (received.size() > mostRequestHead) {
            return std::string::npos;
        }
        auto const count = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (count <= 0) {
            return std::string::npos;
        }
        received.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return end + 2;
}

/// Reads the rest of the body that the head at the start of `received` declares.
bool readBody(int socket, std::string const& received, std::size_t headEnd)
{
    std::array<char, 4096> buffer{};
    auto body = received.size() - (headEnd + 2);
    auto const declared = declaredLength(received.substr(0, headEnd));
    while (body < declared) {
        auto const count = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (count <= 0) {
            return false;
        }
        body += static_cast<std::size_t>(count);
    }
    return true;
}

/// How much of the `sent` bytes of `socket` its peer's kernel has acknowledged, which the kernel still knows after the
/// peer has reset the connection; all of them where the kernel does not say.
std::uint64_t acknowledged(int socket, std::uint64_t sent)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    auto const known = ::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) == 0
                       && length >= offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked;
    return known ? std::min<std::uint64_t>(info.tcpi_bytes_acked, sent) : sent;
}

/// Copies each way until both have ended, or either fails.
void relay(int client, int server, std::atomic<bool> const& stopping)
{
    std::array<pollfd, 2> ends{pollfd{client, POLLIN, 0}, pollfd{server, POLLIN, 0}};
    std::array<char, 64 * 1024> buffer{};
    int open = 2;
    while (open > 0 && !stopping) {
        if (::poll(ends.data(), ends.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (std::size_t from = 0; from < ends.size(); ++from) {
            if (ends[from].fd < 0 || ends[from].revents == 0) {
                continue;
            }
            auto const to = from == 0 ? server : client;
            auto const count = ::recv(ends[from].fd, buffer.data(), buffer.size(), 0);
            if (count < 0) {
                return;
            }
            if (count == 0) {
                ::shutdown(to, SHUT_WR);
                ends[from].fd = -1;
                --open;
                continue;
            }
            if (!sendAll(to, {buffer.data(), static_cast<std::size_t>(count)}, stopping)) {
                return;
            }
        }
    }
}

std::string statusLine(int status)
{
    return "HTTP/1.1 " + std::to_string(status) + " Hostile\r\n";
}

} // namespace

std::string requestPath(std::string const& requestHead)
{
    auto const start = requestHead.find(' ');
    if (start == std::string::npos) {
        return {};
    }
    auto target = requestHead.substr(start + 1, requestHead.find_first_of(" \r\n", start + 1) - start - 1);
    constexpr std::string_view scheme = "http://";
    if (target.starts_with(scheme)) {
        target.erase(0, std::min(target.find('/', scheme.size()), target.size()));
    }
    return target.substr(0, target.find('?'));
}

std::uint64_t sendHostileReply(int socket, HostileReply const& reply, std::uint64_t most,
                               std::atomic<bool> const& stopping)
{
    std::uint64_t sent = 0;
    auto const put = [&](std::string_view bytes) {
        if (sent >= most || !sendAll(socket, bytes, stopping)) {
            return false;
        }
        sent += bytes.size();
        return true;
    };

    if (reply.kind == HostileReply::Kind::EndlessHeaders) {
        if (!put(statusLine(reply.status))) {
            return sent;
        }
        // Lines of a kilobyte, each under any limit on one line, that never come to the empty one.
        std::string const value(1000, 'h');
        for (std::uint64_t line = 0;; ++line) {
            if (!put("X-Padding-" + std::to_string(line) + ": " + value + "\r\n")) {
                return sent;
            }
        }
    }

    if (reply.kind == HostileReply::Kind::EndlessHeaderLine) {
        if (!put(statusLine(reply.status) + "X-Padding: ")) {
            return sent;
        }
        std::string const value(pieceSize, 'h');
        for (;;) {
            if (!put(value)) {
                return sent;
            }
        }
    }

    std::string const piece(pieceSize, 'c');
    auto const putBody = [&](std::uint64_t size) {
        for (std::uint64_t left = size; left > 0;) {
            auto const part = std::min<std::uint64_t>(left, piece.size());
            if (!put({piece.data(), part})) {
                return false;
            }
            left -= part;
        }
        return true;
    };
    auto const head = statusLine(reply.status) + "Content-Type: application/octet-stream\r\n";

    if (reply.kind == HostileReply::Kind::DeclaredLength) {
        if (put(head + "Content-Length: " + std::to_string(reply.chunkSize) + "\r\n\r\n")) {
            putBody(reply.chunkSize);
        }
        return sent;
    }

    std::array<char, 32> size{};
    std::snprintf(size.data(), size.size(), "%llx", static_cast<unsigned long long>(reply.chunkSize));
    if (put(head + "Transfer-Encoding: chunked\r\n\r\n" + size.data() + "\r\n") && putBody(reply.chunkSize)) {
        put("\r\n0\r\n\r\n");
    }
    return sent;
}

HostileFront::HostileFront(std::uint16_t port, std::uint16_t behind, Choice choose)
    : m_behind(behind)
    , m_choose(std::move(choose))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int const on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, SOMAXCONN) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0) {
            ::close(m_listener);
        }
        throw std::runtime_error{"Port " + std::to_string(port) + " is not free"};
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread{[this] { accept(); }};
}

HostileFront::~HostileFront()
{
    stop();
}

void HostileFront::stop()
{
    if (m_stopping.exchange(true)) {
        return;
    }
    ::shutdown(m_listener, SHUT_RDWR);
    m_acceptor.join();
    ::close(m_listener);
    std::list<std::thread> connections;
    {
        std::scoped_lock const lock{m_mutex};
        for (auto const socket : m_sockets) {
            ::shutdown(socket, SHUT_RDWR);
        }
        connections.swap(m_connections);
    }
    for (auto& connection : connections) {
        connection.join();
    }
}

std::string HostileFront::url() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

void HostileFront::accept()
{
    while (!m_stopping) {
        auto const socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        std::scoped_lock const lock{m_mutex};
        if (m_stopping) {
            ::close(socket);
            return;
        }
        m_sockets.insert(socket);
        m_connections.emplace_back([this, socket] { answer(socket); });
    }
}

void HostileFront::answer(int socket)
{
    std::string received;
    auto const end = readHead(socket, received);
    if (end != std::string::npos) {
        auto const head = received.substr(0, end);
        if (auto const reply = m_choose(head)) {
            // A client that stops reading without hanging up still lets the server stop.
            timeval const second{.tv_sec = 1, .tv_usec = 0};
            ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &second, sizeof second);
            if (readBody(socket, received, end)) {
                auto const sent = sendHostileReply(socket, *reply, mostEverSent, m_stopping);
                m_delivered += acknowledged(socket, sent);
            }
        } else if (m_behind != 0) {
            passOn(socket, received);
        }
    }
    {
        std::scoped_lock const lock{m_mutex};
        m_sockets.erase(socket);
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }
    ++m_ended;
}

void HostileFront::passOn(int socket, std::string const& received)
{
    auto const server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_behind);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (server < 0) {
        return;
    }
    {
        std::scoped_lock const lock{m_mutex};
        m_sockets.insert(server);
    }
    if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && sendAll(server, received, m_stopping)) {
        relay(socket, server, m_stopping);
    }
    std::scoped_lock const lock{m_mutex};
    m_sockets.erase(server);
    ::close(server);
}

} // namespace standins
