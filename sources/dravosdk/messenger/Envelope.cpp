/*
 * Stamps new envelopes with the protocol version and a task id, and checks received ones against
 * the same major number.
 */
#include "dravosdk/messenger/Envelope.h"

#include "dravosdk/Exception.h"

#include <atomic>
#include <string>

namespace {

constexpr std::uint32_t protocolMajor = 0;
constexpr std::uint32_t protocolMinor = 0;
constexpr std::uint32_t protocolMicro = 17;

} // namespace

namespace qv::dravo::daemon {

std::uint16_t newTaskId()
{
    // The atomic increment gives threads that call at once different numbers; after 65535 comes 0,
    // so numbers repeat in a long-lived process.
    static std::atomic<std::uint16_t> current_id{0};
    return ++current_id;
}

proto::DravoMessage makeDravoMessage()
{
    proto::DravoMessage message;
    auto& version = *message.mutable_header()->mutable_version();
    version.set_major(protocolMajor);
    version.set_minor(protocolMinor);
    version.set_micro(protocolMicro);
    message.mutable_header()->set_task_id(newTaskId());
    return message;
}

} // namespace qv::dravo::daemon

namespace dravo::messenger {

void checkProtocolVersion(DravoMessage const& message)
{
    // Only the major number counts, so 0.5.0 passes and 1.0.17 throws. A missing version reads as
    // 0 in protobuf and passes only while `protocolMajor` is 0.
    auto const received = message.header().version().major();
    if (received != protocolMajor) {
        throw Exception("checkProtocolVersion(): Received message with incompatible major protocol version: "
                        + std::to_string(received) + " . Supported major version is " + std::to_string(protocolMajor));
    }
}

} // namespace dravo::messenger
