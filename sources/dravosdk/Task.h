#pragma once

#include <cstdint>
#include <future>

namespace dravo {

/// One exchange with the daemon. It cannot be cancelled: releasing the last copy of its future waits for its end.
template <typename T>
struct Task
{
    /// The number in the request's header. It serves the caller only; replies are not matched against it.
    std::uint64_t taskId = 0;
    /// Yields the converted reply, or rethrows the failure.
    std::shared_future<T> future;
};

} // namespace dravo
