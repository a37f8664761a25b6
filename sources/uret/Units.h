#pragma once

#include <cstdint>

namespace qv::uret {

inline constexpr std::uint64_t bytesPerMiB = 1024 * 1024;

/// Sizes are reported in whole mebibytes, rounded down.
[[nodiscard]] constexpr std::uint64_t toMiB(std::uint64_t bytes)
{
    return bytes / bytesPerMiB;
}

} // namespace qv::uret
