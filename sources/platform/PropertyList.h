#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv::platform {

using StringList = std::vector<std::string>;
using Data = std::vector<std::uint8_t>;

/// A typed value. Strings are bytes without NUL; anything else is `Data`.
using PropertyValue = std::variant<std::string, std::int64_t, bool, StringList, Data>;
using PropertyMap = std::map<std::string, PropertyValue, std::less<>>;

/// The value under `key`, if there is one and it has that type.
template <typename Value>
[[nodiscard]] std::optional<Value> findProperty(PropertyMap const& properties, std::string_view key)
{
    auto const entry = properties.find(key);
    if (entry == properties.end() || !std::holds_alternative<Value>(entry->second)) {
        return std::nullopt;
    }
    return std::get<Value>(entry->second);
}

/// Preference files hold a few kilobytes; anything larger than this is refused unread.
inline constexpr std::size_t maximumPropertyListSize = std::size_t{16} << 20;

/// Reads an XML property list whose top is a dictionary, leaving out entries of other types than the ones above.
/// Nothing for a damaged one, and for one too large, or whose containers or character references are too many or nest
/// too deep, to be real.
[[nodiscard]] std::optional<PropertyMap> parsePropertyList(std::string_view xml);

/// The XML property list of `properties`. Nothing when a key or a string holds a NUL, and when `parsePropertyList`
/// would refuse the outcome.
[[nodiscard]] std::optional<std::string> toPropertyList(PropertyMap const& properties);

} // namespace qv::platform
