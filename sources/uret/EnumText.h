#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace qv::uret {

/// The text under which an enumerator is reported, from a table in the order of the enumeration's values.
template <typename Enum, std::size_t size>
[[nodiscard]] std::string enumText(Enum value, std::array<char const*, size> const& texts, char const* fallback = "")
{
    auto const index = static_cast<std::size_t>(value);
    return index < size ? texts[index] : fallback;
}

} // namespace qv::uret
