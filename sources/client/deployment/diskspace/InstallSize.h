#pragma once

#include <cstdint>

namespace qv::cloud::client {

/// The room that an installation is expected to take: one and a half times its download, rounded down.
[[nodiscard]] constexpr std::uint64_t installSize(std::uint64_t downloadSize)
{
    return downloadSize + downloadSize / 2;
}

} // namespace qv::cloud::client
