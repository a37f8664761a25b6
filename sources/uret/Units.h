#pragma once

#include <cstdint>

namespace qv::uret {

/// Sizes are reported in whole mebibytes, rounded down.
[[nodiscard]] constexpr std::uint64_t toMiB(std::uint64_t bytes)
{
    constexpr std::uint64_t bytesPerMiB = 1024 * 1024;
    return bytes / bytesPerMiB;
}

} // namespace qv::uret
