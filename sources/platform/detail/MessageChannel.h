#pragma once

#include "platform/PropertyList.h"
#include "platform/files/FileDescriptor.h"

#include <poll.h>

#include <cstdint>
#include <optional>
#include <string>

namespace qv::platform::detail {

/// Ties a reply to its request.
using MessageId = std::uint64_t;
inline constexpr MessageId noReplyWanted = 0;

struct Message
{
    MessageId id = noReplyWanted;
    /// Nothing when what arrived is no dictionary.
    std::optional<PropertyMap> body;
};

/// Dictionaries over a non-blocking stream socket, for one thread. No call waits.
///
/// A message is its identifier and the length of its body, 64 bits each in the machine's byte order, followed by the
/// body as an XML property list.
class MessageChannel
{
public:
    explicit MessageChannel(FileDescriptor socket);

    /// False once the peer has gone or has sent what cannot be a message. What arrived before can still be taken.
    [[nodiscard]] bool isOpen() const { return static_cast<bool>(m_socket); }

    /// What to wait for before `transfer`.
    [[nodiscard]] pollfd interest() const;

    /// Writes and reads as much as is possible at once.
    void transfer();

    /// False when the dictionary cannot travel, because it is too large or holds a NUL.
    [[nodiscard]] bool send(MessageId id, PropertyMap const& body);

    /// The next whole message that has arrived.
    [[nodiscard]] std::optional<Message> take();

private:
    void write();
    void read();

    FileDescriptor m_socket;
    std::string m_outgoing;
    std::string m_incoming;
};

} // namespace qv::platform::detail
