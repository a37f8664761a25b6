#include "platform/process/Process.h"

#include "platform/detail/Spawn.h"

#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <climits>

namespace qv::platform {

static_assert(handedDescriptor == detail::handedOnDescriptor);

bool startDetached(boost::filesystem::path const& program, std::vector<std::string> const& arguments,
                   FileDescriptor const& handedOn)
{
    return detail::spawnDetached({.program = program, .arguments = arguments, .handedOn = &handedOn}).has_value();
}

void keepDescriptorsFromForkedPrograms()
{
    // Only marked, because the library still needs its own pipes between the fork and the exec.
    ::pthread_atfork(nullptr, nullptr,
                     [] { ::close_range(detail::firstFreeDescriptor, UINT_MAX, CLOSE_RANGE_CLOEXEC); });
}

unsigned effectiveUser()
{
    return ::geteuid();
}

void shareHeapAmongThreads()
{
    ::mallopt(M_ARENA_MAX, 1);
}

} // namespace qv::platform
