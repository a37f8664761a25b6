/*
 * Keeps the faults in the order of their arrival behind one mutex and hands out copies. A thread
 * that has to hold its reply back passes the `Hit` from `meet` to `waitUntilCleared`, which wakes
 * when `clear` raises the generation.
 */
#include "standins/cloud/Faults.h"

#include <algorithm>
#include <utility>

namespace standins::cloud {

void Faults::add(Fault fault)
{
    std::scoped_lock const lock{m_mutex};
    m_faults.push_back(std::move(fault));
}

void Faults::clear()
{
    {
        std::scoped_lock const lock{m_mutex};
        m_faults.clear();
        // Waiters watch this number and not the list, since a fault added right after clearing
        // would make the list look unchanged to them.
        ++m_generation;
    }
    m_cleared.notify_all();
}

Faults::Hit Faults::meet(std::string const& path)
{
    std::scoped_lock const lock{m_mutex};
    auto const fault = find(path, false);
    if (fault == m_faults.end()) {
        return {};
    }
    // Both are taken under one lock, so a `clear` that follows at once is still noticed by the
    // waiter.
    return {useUp(*fault), m_generation};
}

std::optional<Fault> Faults::meetHostile(std::string const& path)
{
    std::scoped_lock const lock{m_mutex};
    auto const fault = find(path, true);
    if (fault == m_faults.end()) {
        return std::nullopt;
    }
    return useUp(*fault);
}

// The caller has to hold `m_mutex` for as long as it uses the iterator.
std::vector<Fault>::iterator Faults::find(std::string const& path, bool hostile)
{
    return std::ranges::find_if(m_faults, [&path, hostile](Fault const& candidate) {
        // An empty `times` also differs from 0, so a fault without a number keeps matching.
        return candidate.times != 0U && candidate.hostile() == hostile && path.starts_with(candidate.path);
    });
}

Fault Faults::useUp(Fault& fault)
{
    // A fault with `times` 1 drops to 0 and stays in the list, but `find` passes it over from then
    // on.
    if (fault.times) {
        --*fault.times;
    }
    return fault;
}

void Faults::waitUntilCleared(Hit const& hit) const
{
    std::unique_lock lock{m_mutex};
    m_cleared.wait(lock, [&] { return m_generation != hit.generation; });
}

void Faults::waitUntilCleared(Hit const& hit, std::chrono::steady_clock::time_point latest) const
{
    std::unique_lock lock{m_mutex};
    m_cleared.wait_until(lock, latest, [&] { return m_generation != hit.generation; });
}

} // namespace standins::cloud
