#pragma once

#include "platform/PropertyList.h"
#include "platform/files/FileDescriptor.h"

#include <poll.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::platform::detail {

/// Ties a reply to its request.
using MessageId = std::uint64_t;
inline constexpr MessageId noReplyWanted = 0;

/// The process that wrote a message, as the kernel told it with every piece.
struct Sender
{
    int process = 0;
    std::int64_t user = 0;
    /// A process descriptor of that process, taken when its first piece was read.
    std::shared_ptr<FileDescriptor const> pin;
};

struct Message
{
    MessageId id = noReplyWanted;
    /// Nothing when what arrived is no dictionary.
    std::optional<PropertyMap> body;
    /// Only on a channel that receives senders. Nothing when a piece came without one, or when the pieces of one
    /// message came from more than one process.
    std::optional<Sender> sender;
};

/// Has the kernel attach the writer to every piece read from the socket, and refuse descriptors where it can, as a
/// channel that receives senders needs. On a listening socket it holds for the connections made from then on: a
/// connection takes its options as it is made, so those set on it once accepted come too late for what it wrote
/// before. False when the kernel cannot name the writers.
[[nodiscard]] bool askForSenders(int socket);

/// Dictionaries over a non-blocking stream socket, for one thread. No call waits.
///
/// A message is its identifier and the length of its body, 64 bits each in the machine's byte order, followed by the
/// body as an XML property list.
class MessageChannel
{
public:
    enum class Senders
    {
        Ignored,
        /// Has the kernel attach the writer to every piece, so that each message names the process that wrote all of
        /// it. Descriptors are refused: where the kernel can, a peer cannot pass them; elsewhere they are closed
        /// unused, on another thread, as is the connection that may still hold some.
        Received,
    };

    /// A channel that is to receive senders but cannot starts closed.
    explicit MessageChannel(FileDescriptor socket, Senders senders = Senders::Ignored);
    MessageChannel(MessageChannel&&) noexcept = default;
    MessageChannel& operator=(MessageChannel&&) noexcept = default;
    ~MessageChannel();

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

    /// Drops the connection and whatever has arrived on it.
    void close();

private:
    /// A stretch of the incoming bytes that one sender wrote, up to `end`. The sender has no pin when it is unknown.
    struct Piece
    {
        std::size_t end = 0;
        Sender sender;
    };

    void write();
    void read();
    void readWithSender();
    void addPiece(std::size_t size, Sender sender);
    std::optional<Sender> takeSender(std::size_t size);

    FileDescriptor m_socket;
    std::string m_outgoing;
    std::string m_incoming;
    Senders m_senders = Senders::Ignored;
    /// Whether the kernel hands over a process descriptor with each piece, or one has to be opened by its number.
    bool m_kernelPins = false;
    std::vector<Piece> m_pieces;
};

} // namespace qv::platform::detail
