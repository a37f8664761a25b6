#pragma once

#include <string>
#include <thread>

namespace qv::this_thread {

/// Names the calling thread. Throws `std::invalid_argument` when the system refuses the name.
void set_name(std::string const& name);

[[nodiscard]] std::thread::native_handle_type native_handle();

} // namespace qv::this_thread

namespace qv::thread {

/// Lets a thread give way to the others. A failure is reported on the standard error stream; nothing is thrown.
void set_low_priority(std::thread::native_handle_type handle);

} // namespace qv::thread
