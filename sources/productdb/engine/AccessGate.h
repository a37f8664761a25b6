#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace QV::FY3 {

/// Keeps queries out while a scan or a change is under way. Passing holds nothing: the data behind a gate has a lock
/// of its own, which must never be held while waiting here. Safe to call from any thread.
class AccessGate final
{
    struct tOpener
    {
        void operator()(AccessGate* gate) const;
    };

public:
    /// Keeps the gate closed until it is reset or destroyed, on whichever thread.
    using Hold = std::unique_ptr<AccessGate, tOpener>;

    /// False when the gate is closed and the caller does not wait.
    bool pass(bool wait) const;

    /// Empty when the gate is closed and the caller does not wait.
    [[nodiscard]] Hold hold(bool wait);

private:
    bool awaitOpen(std::unique_lock<std::mutex>& lock, bool wait) const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_opened;
    bool m_closed = false;
};

} // namespace QV::FY3
