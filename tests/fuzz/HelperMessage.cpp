// The framing of the helper's messages, read from a socket whose peer may send anything, with or without the senders
// that the helper asks the kernel for. Every message that comes out is whole, and one that is sent on arrives
// unchanged.

#include "platform/detail/MessageChannel.h"
#include "tests/fuzz/Harness.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

using namespace qv::platform;
using namespace qv::platform::detail;

namespace {

/// Larger inputs would fill the socket before the channel reads it.
constexpr std::size_t largestInput = 64 * 1024;
/// Each round moves at least one buffer's worth, so a message of any size that we send arrives well before this.
constexpr int mostRounds = 1'000;

/// Two ends of a fresh connection, the first of which does not block.
std::pair<FileDescriptor, FileDescriptor> connection()
{
    int ends[2];
    FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0);
    FUZZ_CHECK(::fcntl(ends[0], F_SETFL, O_NONBLOCK) == 0);
    return {FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

/// Everything that a peer sends before it hangs up, in the order it arrived.
std::vector<Message> receive(std::string_view bytes, MessageChannel::Senders senders)
{
    auto [near, far] = connection();
    // First, since the kernel names the writer only to a reader that asked before the bytes were sent.
    MessageChannel channel(std::move(near), senders);
    FUZZ_CHECK(::send(far.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()));
    far.close();
    // As the helper serves a client: whatever is whole is taken after each read.
    std::vector<Message> messages;
    while (channel.isOpen()) {
        channel.transfer();
        while (auto message = channel.take()) {
            messages.push_back(std::move(*message));
        }
    }
    return messages;
}

void checkTravelsUnchanged(Message const& message)
{
    auto [near, far] = connection();
    FUZZ_CHECK(::fcntl(far.get(), F_SETFL, O_NONBLOCK) == 0);
    MessageChannel sender(std::move(near));
    MessageChannel receiver(std::move(far));
    if (!message.body || !sender.send(message.id, *message.body)) {
        return;
    }
    std::optional<Message> arrived;
    for (int round = 0; !arrived && round < mostRounds; ++round) {
        sender.transfer();
        receiver.transfer();
        arrived = receiver.take();
    }
    FUZZ_CHECK(arrived && arrived->id == message.id && arrived->body == message.body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size > largestInput) {
        return 0;
    }
    auto const bytes = qv::fuzz::asText(data, size);
    auto const messages = receive(bytes, MessageChannel::Senders::Ignored);
    for (auto const& message : messages) {
        checkTravelsUnchanged(message);
    }

    // As the helper reads its clients: the same messages, each naming the one process that wrote it.
    auto const withSenders = receive(bytes, MessageChannel::Senders::Received);
    FUZZ_CHECK(withSenders.size() == messages.size());
    for (std::size_t index = 0; index < messages.size(); ++index) {
        FUZZ_CHECK(withSenders[index].id == messages[index].id && withSenders[index].body == messages[index].body);
        FUZZ_CHECK(withSenders[index].sender && withSenders[index].sender->process == ::getpid());
    }
    return 0;
}
