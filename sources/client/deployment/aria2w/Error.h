#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace qv::aria2w {

/// Why a run failed: an exit code of aria2c, or below zero a reason of our own. Only the codes that some caller tells
/// apart have a name.
enum class Error : std::int32_t
{
    /// A signal that we did not send ended aria2c: the system's out-of-memory killer, say.
    EndedUnexpectedly = -2,
    Aria2cNotFound = -1,
    Unknown = 1,
    Timeout = 2,
    NameResolutionFailed = 19,
    InvalidMetalink = 20,
    ChecksumMismatch = 32,
};

/// `Unknown` for a code that aria2c does not document.
[[nodiscard]] Error errorFromExitCode(int exitCode);

[[nodiscard]] std::string to_string(Error error);

} // namespace qv::aria2w

namespace qv::cloud::client {

/// The text for the user.
[[nodiscard]] QString toQString(aria2w::Error error);

} // namespace qv::cloud::client
