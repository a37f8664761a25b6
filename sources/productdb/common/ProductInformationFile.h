#pragma once

#include <cstdint>

namespace QV::FY3 {

/// A product-information file describes all of the maker's products in a few megabytes. One larger than this is not
/// read, but treated as a damaged one.
inline constexpr std::uint64_t kMaximumProductInformationFileSize = std::uint64_t{64} << 20;

} // namespace QV::FY3
