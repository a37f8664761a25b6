#include "platform/detail/ProcessDescriptor.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace qv::platform::detail {

FileDescriptor openProcessDescriptor(int process)
{
    // Always close-on-exec.
    return FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, process, 0)));
}

} // namespace qv::platform::detail
