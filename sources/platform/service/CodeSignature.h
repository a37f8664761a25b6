#pragma once

#include "platform/service/Service.h"

#include <cstdint>
#include <optional>
#include <string>

// What stands for a code signature here: a process's user and the SHA-256 digest of its executable.
namespace qv::platform {

/// The process at the other end of a connection, as the kernel reports it.
struct Peer
{
    int process = 0;
    std::int64_t user = 0;
};

/// The job file's entries for the one client that is served.
namespace blessedClientKey {
inline constexpr auto user = "BlessedClientUser";
inline constexpr auto digest = "BlessedClientSHA256";
} // namespace blessedClientKey

/// In lower-case hexadecimal digits. Reads what the process runs, even if its file has since been replaced.
[[nodiscard]] std::optional<std::string> executableDigest(int process);

/// Whether the peer is the client that blessed the service. False whenever that cannot be shown.
[[nodiscard]] bool isBlessedClient(Service const& service, Peer const& peer);

} // namespace qv::platform
