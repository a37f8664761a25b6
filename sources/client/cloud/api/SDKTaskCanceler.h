#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

namespace qv::cloud::client {

/// Knows the cloud calls that are running, so that they can be cancelled together. Safe to call from any thread, and
/// may be destroyed before its tasks end.
class SDKTaskCanceler
{
public:
    SDKTaskCanceler();

    /// Keeps the task until it ends, which takes its one done callback.
    /// @throws std::invalid_argument when that is taken.
    template <typename Task>
    void add(Task task)
    {
        if (task.hasOnDoneCallback()) {
            throw std::invalid_argument("Task must not have an onDoneCallback.");
        }

        auto const tag = insert([task] { task.cancel(); });
        task.setOnDoneCallback(removerOf(tag));
        if (m_closed) {
            cancelAll();
        }
    }

    /// Ignores a tag that it does not know.
    void remove(std::uint32_t tag);

    /// Cancels the tasks, oldest first, and forgets them.
    void cancelAll();

    /// Cancels the tasks, and from now on each one as it is added.
    void close();

private:
    struct TaggedCancelFunction;
    struct Registry;

    std::uint32_t insert(std::function<void()> cancel);
    [[nodiscard]] std::function<void()> removerOf(std::uint32_t tag) const;

    std::shared_ptr<Registry> const m_registry;
    std::atomic<bool> m_closed = false;
};

} // namespace qv::cloud::client
