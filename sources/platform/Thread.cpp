/*
 * Names threads and lowers their scheduling class through pthread calls.
 */
#include "platform/Thread.h"

#include <pthread.h>
#include <sched.h>

#include <array>

namespace qv::platform {

namespace {

constexpr std::size_t longestAcceptedName = 63;
constexpr std::size_t longestKeptName = 15;

} // namespace

ThreadHandle currentThread()
{
    return ::pthread_self();
}

bool setCurrentThreadName(std::string_view name)
{
    if (name.size() > longestAcceptedName) {
        return false;
    }
    // Linux refuses a name above 15 bytes instead of cutting it, so one of 20 bytes is cut here
    // first.
    return ::pthread_setname_np(currentThread(), std::string(name.substr(0, longestKeptName)).c_str()) == 0;
}

std::string currentThreadName()
{
    std::array<char, longestKeptName + 1> name{};
    ::pthread_getname_np(currentThread(), name.data(), name.size());
    return name.data();
}

std::error_code lowerThreadPriority(ThreadHandle thread)
{
    sched_param const parameters{};
    // SCHED_BATCH accepts no static priority but 0, which the empty parameters give.
    return {::pthread_setschedparam(thread, SCHED_BATCH, &parameters), std::generic_category()};
}

} // namespace qv::platform
