#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <thread>

namespace qv::platform {

using ThreadHandle = std::thread::native_handle_type;

[[nodiscard]] ThreadHandle currentThread();

/// Names the calling thread. A name above 63 bytes is refused; of a shorter one the system keeps the first 15.
[[nodiscard]] bool setCurrentThreadName(std::string_view name);
[[nodiscard]] std::string currentThreadName();

/// Makes the thread give way to interactive ones, without ever starving it.
[[nodiscard]] std::error_code lowerThreadPriority(ThreadHandle thread);

} // namespace qv::platform
