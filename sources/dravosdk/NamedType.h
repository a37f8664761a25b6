#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <ostream>
#include <utility>

namespace dravo {

/// Makes a distinct type of `T` for each `Tag`. It prints, compares and hashes as its value, and converts to nothing.
template <typename T, typename Tag>
class NamedType
{
public:
    explicit NamedType(T value)
        : m_value(std::move(value))
    {
    }

    [[nodiscard]] T const& get() const noexcept { return m_value; }

    friend auto operator<=>(NamedType const&, NamedType const&) = default;
    friend std::ostream& operator<<(std::ostream& stream, NamedType const& named) { return stream << named.m_value; }

private:
    T m_value;
};

} // namespace dravo

template <typename T, typename Tag>
struct std::hash<dravo::NamedType<T, Tag>>
{
    std::size_t operator()(dravo::NamedType<T, Tag> const& named) const noexcept { return std::hash<T>{}(named.get()); }
};
