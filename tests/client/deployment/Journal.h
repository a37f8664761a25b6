#pragma once

#include "tests/support/qt/Events.h"

#include <QObject>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace qv::test {

/// What happened, in order, as short texts. Safe to use from any thread.
class Journal
{
public:
    void add(std::string entry)
    {
        std::scoped_lock const lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }

    /// Adds `entry` at each emission, on the emitting thread.
    template <typename Sender, typename Signal>
    void record(Sender const& sender, Signal signal, std::string const& entry)
    {
        QObject::connect(&sender, signal, [this, entry] { add(entry); });
    }

    [[nodiscard]] std::vector<std::string> entries() const
    {
        std::scoped_lock const lock(m_mutex);
        return m_entries;
    }

    /// Delivers this thread's events until `entry` has been added that often.
    [[nodiscard]] bool waitFor(std::string const& entry, std::ptrdiff_t times = 1) const
    {
        return processEventsUntil([&] { return std::ranges::count(entries(), entry) >= times; });
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

} // namespace qv::test
