#pragma once

#include <sys/socket.h>

#include <optional>

// Options of the socket layer itself. Some are newer than the C library's headers, hence the numbers; a kernel that
// lacks one fails with ENOPROTOOPT.
namespace qv::platform::detail {

/// Whether a peer may pass descriptors in a message (SO_PASSRIGHTS, Linux 6.16). Off, such a write fails on its side.
inline constexpr int passRightsOption = 83;

template <typename Value>
[[nodiscard]] std::optional<Value> socketOption(int socket, int option)
{
    Value value{};
    socklen_t size = sizeof value;
    return ::getsockopt(socket, SOL_SOCKET, option, &value, &size) == 0 ? std::optional(value) : std::nullopt;
}

[[nodiscard]] inline bool setFlag(int socket, int option, int value)
{
    return ::setsockopt(socket, SOL_SOCKET, option, &value, sizeof value) == 0;
}

[[nodiscard]] inline bool switchOn(int socket, int option)
{
    return setFlag(socket, option, 1);
}

[[nodiscard]] inline bool switchOff(int socket, int option)
{
    return setFlag(socket, option, 0);
}

} // namespace qv::platform::detail
