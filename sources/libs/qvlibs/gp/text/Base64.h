#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QV::GP {

/// Standard base64 (RFC 4648) with padding and without line breaks.
[[nodiscard]] std::string binaryToBase64(void const* bytes, std::size_t count);
[[nodiscard]] std::string binaryToBase64(std::span<std::uint8_t const> bytes);

/// Throws `std::logic_error` for a text that is not padded standard base64; white space counts as invalid.
[[nodiscard]] std::vector<std::uint8_t> base64ToBinary(std::string_view text);

} // namespace QV::GP
