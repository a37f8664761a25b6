/*
 * Polls on the calling thread, and checks the condition before the clock, so that one which
 * already holds succeeds at once.
 */
#include "tests/support/Wait.h"

#include <thread>

namespace qv::test {

bool waitUntil(std::function<bool()> const& condition)
{
    constexpr std::chrono::milliseconds interval{2};
    auto const end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
    return true;
}

} // namespace qv::test
