#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The lines of aria2c's standard output that mean something to us.
namespace qv::aria2w {

struct Progress
{
    std::uint64_t completedBytes = 0;
    std::uint64_t totalBytes = 0;

    friend bool operator==(Progress const&, Progress const&) = default;
};

/// Of a line such as "[#2089b1 5242880B/10485760B(50%) CN:1 DL:1048576B]".
[[nodiscard]] std::optional<Progress> progressIn(std::string_view line);

/// Of a summary's "FILE:" line, or else as `transferredPathIn`.
[[nodiscard]] std::optional<std::string_view> artifactPathIn(std::string_view line);

/// Of the message that a file is complete or has the wrong checksum.
[[nodiscard]] std::optional<std::string_view> transferredPathIn(std::string_view line);

/// Of the message that a run has left a file unfinished. That file may never have been opened, and be someone else's.
[[nodiscard]] std::optional<std::string_view> unfinishedPathIn(std::string_view line);

} // namespace qv::aria2w
