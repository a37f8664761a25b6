#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace QV::GP {

/// Steps through folder levels that are each ended by ":", from the outermost inwards. The text must outlive it.
class DirPartIterator final
{
public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;

    DirPartIterator() = default;
    explicit DirPartIterator(std::string_view levels)
        : m_rest(levels)
    {
    }

    /// The level without its ":".
    [[nodiscard]] std::string_view operator*() const { return m_rest.substr(0, m_rest.find(':')); }

    DirPartIterator& operator++()
    {
        m_rest.remove_prefix(std::min((**this).size() + 1, m_rest.size()));
        return *this;
    }

    void operator++(int) { ++*this; }

    bool operator==(std::default_sentinel_t) const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

} // namespace QV::GP
