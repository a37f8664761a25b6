#include "platform/detail/MessageChannel.h"

#include "platform/detail/DescriptorDisposal.h"
#include "platform/detail/ProcessDescriptor.h"
#include "platform/detail/SocketOption.h"
#include "platform/detail/SystemCall.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <utility>

namespace qv::platform::detail {

namespace {

constexpr std::uint64_t maximumBodySize = 4 * 1024 * 1024;
constexpr std::size_t readSize = 64 * 1024;

/// The most descriptors that the kernel passes with one message (SCM_MAX_FD).
constexpr std::size_t mostPassedDescriptors = 253;

/// Room for the credentials, a process descriptor and as many passed descriptors as the kernel allows, so that it
/// closes none of them on the reading thread for want of room.
constexpr std::size_t controlSize =
    CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(sizeof(int)) + CMSG_SPACE(mostPassedDescriptors * sizeof(int));

struct Header
{
    MessageId id;
    std::uint64_t bodySize;
};

/// What arrived beside the bytes of one read.
struct Attachments
{
    std::optional<ucred> credentials;
    FileDescriptor pin;
};

std::vector<int> descriptorsIn(cmsghdr const& item)
{
    std::vector<int> descriptors((item.cmsg_len - CMSG_LEN(0)) / sizeof(int));
    std::memcpy(descriptors.data(), CMSG_DATA(&item), descriptors.size() * sizeof(int));
    return descriptors;
}

Attachments readAttachments(msghdr& header)
{
    Attachments found;
    for (auto* item = CMSG_FIRSTHDR(&header); item != nullptr; item = CMSG_NXTHDR(&header, item)) {
        if (item->cmsg_level != SOL_SOCKET) {
            continue;
        }
        if (item->cmsg_type == SCM_CREDENTIALS && item->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            found.credentials.emplace();
            std::memcpy(&*found.credentials, CMSG_DATA(item), sizeof(ucred));
        } else if (item->cmsg_type == processDescriptorMessage && item->cmsg_len == CMSG_LEN(sizeof(int))) {
            // A negative number says that the sender had ended.
            found.pin = FileDescriptor(descriptorsIn(*item).front());
            ::fcntl(found.pin.get(), F_SETFD, FD_CLOEXEC);
        } else if (item->cmsg_type == SCM_RIGHTS) {
            for (auto const descriptor : descriptorsIn(*item)) {
                closeElsewhere(FileDescriptor(descriptor));
            }
        }
    }
    return found;
}

/// The writer of one piece, when the kernel named it and it can be held; otherwise one without a pin.
Sender senderOf(Attachments& attachments, bool kernelPins)
{
    auto const& credentials = attachments.credentials;
    if (!credentials || credentials->pid <= 0) {
        return {};
    }
    // Opened by number where the kernel attaches none. The check confirms it by finding the process still running.
    auto pin = kernelPins ? std::move(attachments.pin) : openProcessDescriptor(credentials->pid);
    if (!pin) {
        return {};
    }
    return Sender{.process = credentials->pid,
                  .user = credentials->uid,
                  .pin = std::make_shared<FileDescriptor const>(std::move(pin))};
}

bool isSameSender(Sender const& one, Sender const& other)
{
    // A number that was reused in between is caught when the first one's pin shows that it has ended.
    return one.pin && other.pin && one.process == other.process && one.user == other.user;
}

} // namespace

bool askForSenders(int socket)
{
    if (!switchOn(socket, SO_PASSCRED)) {
        return false;
    }
    std::ignore = switchOn(socket, passProcessDescriptorOption);
    std::ignore = switchOff(socket, passRightsOption);
    return true;
}

MessageChannel::MessageChannel(FileDescriptor socket, Senders senders)
    : m_socket(std::move(socket))
    , m_senders(senders)
{
    if (m_senders == Senders::Received && m_socket) {
        if (!askForSenders(m_socket.get())) {
            m_socket.close();
        }
        m_kernelPins = socketOption<int>(m_socket.get(), passProcessDescriptorOption) == 1;
    }
}

MessageChannel::~MessageChannel()
{
    close();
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
        close();
        return std::nullopt;
    }
    if (m_incoming.size() < sizeof header + header.bodySize) {
        return std::nullopt;
    }
    auto const size = sizeof header + header.bodySize;
    Message message{header.id, parsePropertyList(std::string_view(m_incoming).substr(sizeof header, header.bodySize)),
                    takeSender(size)};
    m_incoming.erase(0, size);
    return message;
}

void MessageChannel::close()
{
    if (m_senders == Senders::Received) {
        closeConnection(std::move(m_socket));
    }
    m_socket.close();
    m_incoming.clear();
    m_outgoing.clear();
    m_pieces.clear();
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
    if (m_senders == Senders::Received) {
        readWithSender();
        return;
    }
    std::array<char, readSize> buffer;
    auto const count = uninterrupted([&] { return ::recv(m_socket.get(), buffer.data(), buffer.size(), 0); });
    if (count > 0) {
        m_incoming.append(buffer.data(), static_cast<std::size_t>(count));
    } else if (count == 0 || errno != EAGAIN) {
        m_socket.close();
    }
}

void MessageChannel::readWithSender()
{
    // The kernel never joins the writes of two processes in one read while credentials are passed.
    std::array<char, readSize> buffer;
    alignas(cmsghdr) std::array<char, controlSize> control;
    iovec part{.iov_base = buffer.data(), .iov_len = buffer.size()};
    msghdr header{.msg_name = nullptr,
                  .msg_namelen = 0,
                  .msg_iov = &part,
                  .msg_iovlen = 1,
                  .msg_control = control.data(),
                  .msg_controllen = control.size(),
                  .msg_flags = 0};
    auto const count = uninterrupted([&] { return ::recvmsg(m_socket.get(), &header, MSG_CMSG_CLOEXEC); });
    if (count <= 0) {
        if (count == 0 || errno != EAGAIN) {
            close();
        }
        return;
    }
    auto attachments = readAttachments(header);
    auto const complete = (header.msg_flags & MSG_CTRUNC) == 0;
    m_incoming.append(buffer.data(), static_cast<std::size_t>(count));
    addPiece(static_cast<std::size_t>(count), complete ? senderOf(attachments, m_kernelPins) : Sender());
}

void MessageChannel::addPiece(std::size_t size, Sender sender)
{
    if (!m_pieces.empty() && isSameSender(m_pieces.back().sender, sender)) {
        m_pieces.back().end += size;
    } else {
        m_pieces.push_back({.end = m_incoming.size(), .sender = std::move(sender)});
    }
}

std::optional<Sender> MessageChannel::takeSender(std::size_t size)
{
    if (m_senders != Senders::Received || m_pieces.empty()) {
        return std::nullopt;
    }
    // The pieces lie back to back from the first byte: the message is made of those up to the first that reaches its
    // end.
    auto const beyond = std::ranges::find_if(m_pieces, [&](Piece const& piece) { return piece.end >= size; });
    auto const first = m_pieces.front().sender;
    auto const single = beyond != m_pieces.end()
                        && std::all_of(m_pieces.begin(), std::next(beyond),
                                       [&](Piece const& piece) { return isSameSender(piece.sender, first); });
    std::erase_if(m_pieces, [&](Piece const& piece) { return piece.end <= size; });
    for (auto& piece : m_pieces) {
        piece.end -= size;
    }
    if (!single) {
        return std::nullopt;
    }
    return first;
}

} // namespace qv::platform::detail
