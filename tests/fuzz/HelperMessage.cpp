// The framing of the helper's messages, read from a socket whose peer may send anything. Every message that comes
// out is whole, and one that is sent on arrives unchanged.

#include "platform/detail/MessageChannel.h"
#include "tests/fuzz/Harness.h"

#include <fcntl.h>
#include <sys/socket.h>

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
std::vector<Message> receive(std::string_view bytes)
{
    auto [near, far] = connection();
    FUZZ_CHECK(::send(far.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size()));
    far.close();
    MessageChannel channel(std::move(near));
    while (channel.isOpen()) {
        channel.transfer();
    }
    std::vector<Message> messages;
    while (auto message = channel.take()) {
        messages.push_back(std::move(*message));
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
    for (auto const& message : receive(qv::fuzz::asText(data, size))) {
        checkTravelsUnchanged(message);
    }
    return 0;
}
