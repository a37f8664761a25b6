#pragma once

#include <cerrno>
#include <system_error>

namespace qv::platform::detail {

/// Repeats a system call for as long as a signal interrupts it.
template <typename Call>
auto uninterrupted(Call call)
{
    for (;;) {
        auto const result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

[[noreturn]] inline void throwLastError(char const* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace qv::platform::detail
