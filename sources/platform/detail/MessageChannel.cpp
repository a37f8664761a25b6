#include "platform/detail/MessageChannel.h"

#include "platform/detail/SystemCall.h"

#include <sys/socket.h>

#include <array>
#include <cstring>
#include <utility>

namespace qv::platform::detail {

namespace {

constexpr std::uint64_t maximumBodySize = 4 * 1024 * 1024;

struct Header
{
    MessageId id;
    std::uint64_t bodySize;
};

} // namespace

MessageChannel::MessageChannel(FileDescriptor socket)
    : m_socket(std::move(socket))
{
}

pollfd MessageChannel::interest() const
{
    return {.fd = m_socket.get(), .events = static_cast<short>(m_outgoing.empty() ? POLLIN : POLLIN | POLLOUT)};
}

void MessageChannel::transfer()
{
    write();
    read();
}

bool MessageChannel::send(MessageId id, PropertyMap const& body)
{
    auto const xml = toPropertyList(body);
    if (!xml || xml->size() > maximumBodySize) {
        return false;
    }
    Header const header{id, xml->size()};
    m_outgoing.append(reinterpret_cast<char const*>(&header), sizeof header).append(*xml);
    write();
    return true;
}

std::optional<Message> MessageChannel::take()
{
    Header header{};
    if (m_incoming.size() < sizeof header) {
        return std::nullopt;
    }
    std::memcpy(&header, m_incoming.data(), sizeof header);
    if (header.bodySize > maximumBodySize) {
        m_socket.close();
        m_incoming.clear();
        return std::nullopt;
    }
    if (m_incoming.size() < sizeof header + header.bodySize) {
        return std::nullopt;
    }
    Message message{header.id, parsePropertyList(std::string_view(m_incoming).substr(sizeof header, header.bodySize))};
    m_incoming.erase(0, sizeof header + header.bodySize);
    return message;
}

void MessageChannel::write()
{
    if (m_outgoing.empty()) {
        return;
    }
    auto const count =
        uninterrupted([&] { return ::send(m_socket.get(), m_outgoing.data(), m_outgoing.size(), MSG_NOSIGNAL); });
    if (count >= 0) {
        m_outgoing.erase(0, static_cast<std::size_t>(count));
    } else if (errno != EAGAIN) {
        // Not closed yet: the peer's last messages may still wait to be read, and its end follows them.
        ::shutdown(m_socket.get(), SHUT_RDWR);
        m_outgoing.clear();
    }
}

void MessageChannel::read()
{
    std::array<char, 64 * 1024> buffer;
    auto const count = uninterrupted([&] { return ::recv(m_socket.get(), buffer.data(), buffer.size(), 0); });
    if (count > 0) {
        m_incoming.append(buffer.data(), static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EAGAIN) {
        m_socket.close();
    }
}

} // namespace qv::platform::detail
