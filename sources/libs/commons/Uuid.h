#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv::commons {

/// A 16-byte identifier, ordered bytewise and all zero by default. `Tag` keeps kinds of identifier apart.
template <typename Tag>
struct BasicUuid
{
    std::array<std::uint8_t, 16> bytes{};

    friend constexpr auto operator<=>(BasicUuid const&, BasicUuid const&) = default;
};

using Uuid = BasicUuid<struct UuidTag>;

namespace detail {

constexpr int notHexadecimal = -1;

constexpr int hexadecimalValue(char digit)
{
    constexpr std::string_view lower = "0123456789abcdef";
    constexpr std::string_view upper = "0123456789ABCDEF";
    auto const position = std::min(lower.find(digit), upper.find(digit));
    return position == std::string_view::npos ? notHexadecimal : static_cast<int>(position);
}

std::string canonicalText(Uuid const& uuid);

} // namespace detail

/// Reads the hexadecimal digits of `text` and skips everything else.
/// @throws std::invalid_argument unless there are exactly 32.
constexpr Uuid toUuid(std::string_view text)
{
    Uuid uuid;
    auto const needed = 2 * uuid.bytes.size();
    std::size_t count = 0;
    for (char const character : text) {
        auto const value = detail::hexadecimalValue(character);
        if (value == detail::notHexadecimal) {
            continue;
        }
        if (count < needed) {
            uuid.bytes[count / 2] = static_cast<std::uint8_t>(uuid.bytes[count / 2] << 4 | value);
        }
        ++count;
    }
    if (count != needed) {
        throw std::invalid_argument("input string cannot be interpreted as UUID (must contain exactly 32 hex digits)");
    }
    return uuid;
}

/// A random identifier of version 4.
Uuid randomUuid();

template <typename Tag>
constexpr bool isNull(BasicUuid<Tag> const& id)
{
    return id == BasicUuid<Tag>{};
}

/// The 36 lower-case characters in groups of 8-4-4-4-12.
template <typename Tag>
std::string toString(BasicUuid<Tag> const& id)
{
    return detail::canonicalText({id.bytes});
}

template <typename Tag>
std::ostream& operator<<(std::ostream& stream, BasicUuid<Tag> const& id)
{
    return stream << toString(id);
}

} // namespace qv::commons

template <typename Tag>
struct std::hash<qv::commons::BasicUuid<Tag>>
{
    std::size_t operator()(qv::commons::BasicUuid<Tag> const& id) const noexcept
    {
        return std::hash<std::string_view>{}({reinterpret_cast<char const*>(id.bytes.data()), id.bytes.size()});
    }
};
