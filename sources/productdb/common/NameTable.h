#pragma once

#include "libs/qvlibs/gp/text/StringUtil.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace QV::PA {

/// One row of a fixed mapping between ASCII names and values. The first matching row wins, in both directions.
template <typename Value>
struct tNamedValue
{
    std::string_view name;
    Value value;
};

template <typename Value, std::size_t Size>
using NameTable = std::array<tNamedValue<Value>, Size>;

template <typename Value, std::size_t Size>
[[nodiscard]] std::optional<std::string_view> findName(NameTable<Value, Size> const& table, Value value)
{
    auto const row = std::ranges::find(table, value, &tNamedValue<Value>::value);
    return row != table.end() ? std::optional(row->name) : std::nullopt;
}

template <typename Value, std::size_t Size>
[[nodiscard]] std::optional<Value> findValue(NameTable<Value, Size> const& table, std::string_view name)
{
    auto const row = std::ranges::find(table, name, &tNamedValue<Value>::name);
    return row != table.end() ? std::optional(row->value) : std::nullopt;
}

template <typename Value, std::size_t Size>
[[nodiscard]] std::optional<Value> findValueIgnoringCase(NameTable<Value, Size> const& table, std::string_view name)
{
    // Not std::tolower: these names are file vocabulary, which no locale may change.
    auto const lower = GP::StringUtil::toAsciiLower;
    auto const row = std::ranges::find_if(
        table, [&](auto const& candidate) { return std::ranges::equal(candidate.name, name, {}, lower, lower); });
    return row != table.end() ? std::optional(row->value) : std::nullopt;
}

} // namespace QV::PA
