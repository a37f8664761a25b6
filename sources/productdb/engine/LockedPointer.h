#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace QV::PA {

/// Points at something that a mutex guards, and holds that mutex for as long as it lives. For one thread.
template <typename T>
class locked_access
{
public:
    locked_access() = default;

    locked_access(std::unique_lock<std::recursive_mutex> lock, T* object)
        : m_lock(std::move(lock))
        , m_object(object)
    {
    }

    /// Hands the lock on to a part of the object. A null part gives the lock up.
    template <typename Part>
    [[nodiscard]] locked_access<Part> narrow(Part* part) &&
    {
        auto lock = std::move(m_lock);
        m_object = nullptr;
        return part ? locked_access<Part>(std::move(lock), part) : locked_access<Part>();
    }

    explicit operator bool() const { return m_object != nullptr; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    T* m_object = nullptr;
};

/// Owns an object that can only be reached with its recursive mutex held. Safe to call from any thread.
template <typename T>
class locked_pointer
{
public:
    /// Empty until the first `reset`.
    [[nodiscard]] locked_access<T> lock() const
    {
        std::unique_lock lock(m_mutex);
        auto* const object = m_object.get();
        return {std::move(lock), object};
    }

    void reset(std::unique_ptr<T> object)
    {
        std::scoped_lock const lock(m_mutex);
        m_object = std::move(object);
    }

private:
    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<T> m_object;
};

} // namespace QV::PA
