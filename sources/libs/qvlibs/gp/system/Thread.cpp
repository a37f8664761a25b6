/*
 * Passes thread naming, handle lookup and priority changes on to the platform layer, turning a
 * refused name into an exception and a refused priority into a message.
 */
#include "libs/qvlibs/gp/system/Thread.h"

#include "platform/Thread.h"

#include <iostream>
#include <stdexcept>

namespace qv::this_thread {

void set_name(std::string const& name)
{
    if (!platform::setCurrentThreadName(name)) {
        throw std::invalid_argument("Thread name is too long.");
    }
}

std::thread::native_handle_type native_handle()
{
    return platform::currentThread();
}

} // namespace qv::this_thread

namespace qv::thread {

void set_low_priority(std::thread::native_handle_type handle)
{
    if (auto const error = platform::lowerThreadPriority(handle)) {
        // Joined into one string first, so the message goes out in a single insertion.
        std::cerr << "Could not set thread priority! error: " + std::to_string(error.value()) + '\n';
    }
}

} // namespace qv::thread
