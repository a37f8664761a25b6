#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace QV::PA {

/// Nothing unless the number makes up the whole text and fits its type.
template <typename Number>
[[nodiscard]] std::optional<Number> parseWholeNumber(std::string_view text, int base)
{
    Number number = 0;
    auto const* const end = text.data() + text.size();
    auto const [stop, error] = std::from_chars(text.data(), end, number, base);
    return error == std::errc{} && stop == end ? std::optional(number) : std::nullopt;
}

} // namespace QV::PA
