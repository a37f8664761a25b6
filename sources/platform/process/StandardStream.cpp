/*
 * Saves and replaces standard output or error by duplicating descriptors.
 */
#include "platform/process/StandardStream.h"

#include "platform/detail/Spawn.h"

#include <fcntl.h>
#include <unistd.h>

namespace qv::platform {

namespace {

int numberOf(StandardStream stream)
{
    return stream == StandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
}

} // namespace

FileDescriptor saveStream(StandardStream stream)
{
    // Takes the lowest free number from `firstFreeDescriptor` up, so a closed standard stream is
    // not filled by accident.
    return FileDescriptor(::fcntl(numberOf(stream), F_DUPFD_CLOEXEC, detail::firstFreeDescriptor));
}

bool redirectStream(StandardStream stream, FileDescriptor const& file)
{
    return ::dup2(file.get(), numberOf(stream)) == numberOf(stream);
}

} // namespace qv::platform
