#pragma once

#include <mutex>
#include <optional>
#include <utility>

namespace qv::platform::detail {

/// A value that may be put in place of what the system says. Safe to use from any thread.
template <typename Value>
class Override
{
public:
    void set(std::optional<Value> value)
    {
        std::scoped_lock const lock(m_mutex);
        m_value = std::move(value);
    }

    [[nodiscard]] std::optional<Value> get() const
    {
        std::scoped_lock const lock(m_mutex);
        return m_value;
    }

private:
    mutable std::mutex m_mutex;
    std::optional<Value> m_value;
};

} // namespace qv::platform::detail
