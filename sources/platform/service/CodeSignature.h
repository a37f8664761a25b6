#pragma once

#include "platform/service/Service.h"

#include <cstdint>
#include <optional>
#include <string>

// What stands for a code signature here: a process's user, and the size and SHA-256 digest of its executable.
namespace qv::platform {

/// The process that sent a message or made a connection, as the kernel reports it.
struct Peer
{
    int process = 0;
    std::int64_t user = 0;
    /// A process descriptor of that very process, borrowed for the call. It keeps a number that has since been reused
    /// from standing in for the process.
    int pin = -1;
};

/// The job file's entries for the one client that is served. Records written before the size was kept lack it.
namespace blessedClientKey {
inline constexpr auto user = "BlessedClientUser";
inline constexpr auto size = "BlessedClientSize";
inline constexpr auto digest = "BlessedClientSHA256";
} // namespace blessedClientKey

struct ExecutableSignature
{
    std::int64_t size = 0;
    /// In lower-case hexadecimal digits.
    std::string digest;
};

/// Of what the process runs, even if its file has since been replaced.
[[nodiscard]] std::optional<ExecutableSignature> executableSignature(int process);

/// The client that blessed a service, as its job file records it.
struct BlessedClient
{
    std::int64_t user = 0;
    /// Nothing in a record that predates it, until the client has been seen.
    std::optional<std::int64_t> size;
    std::string digest;
};

/// Nothing when the job file is missing or names no client. A service reads it once, as it starts: blessing again
/// stops it, and uninstalling it removes the file while it goes on serving.
[[nodiscard]] std::optional<BlessedClient> blessedClient(Service const& service);

/// Whether the peer is that client. False whenever that cannot be shown, and so for a process that has ended or that
/// runs in a pid or user namespace other than the caller's, where another process may have named it. An
/// executable of another size is refused unread; one of the recorded size is hashed once for as long as its device,
/// inode, size and times stay the same. A record without the size takes it from the first client that passes. Safe to
/// call from any thread for different records.
[[nodiscard]] bool isBlessedClient(BlessedClient& client, Peer const& peer);

} // namespace qv::platform
