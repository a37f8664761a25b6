#pragma once

#include <chrono>
#include <functional>

namespace qv::test {

/// Long enough for a busy machine under the sanitizers. Only a failing test ever waits this long.
inline constexpr std::chrono::seconds deadline{30};

/// Waits for another thread or process to make `condition` true, and says whether it did before the deadline.
/// A test that needs its Qt events delivered meanwhile uses `processEventsUntil`.
[[nodiscard]] bool waitUntil(std::function<bool()> const& condition);

} // namespace qv::test
