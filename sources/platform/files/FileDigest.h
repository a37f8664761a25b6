#pragma once

#include "platform/files/FileDescriptor.h"

#include <optional>
#include <string>

// The digest of a file's content, read from the descriptor that was opened, so that it is of the very file that is
// used next. Safe to call from any thread.
namespace qv::platform {

/// From the weakest.
enum class DigestAlgorithm
{
    Sha256,
    Sha384,
    Sha512,
};

/// In lower-case hexadecimal digits, of all that `file` holds from its start, whatever its offset; nothing when it
/// cannot be read, with the reason in `errno` where the system gave one.
[[nodiscard]] std::optional<std::string> digestOf(FileDescriptor const& file, DigestAlgorithm algorithm);

} // namespace qv::platform
