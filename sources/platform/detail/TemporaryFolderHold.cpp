#include "platform/detail/TemporaryFolderHold.h"

#include "platform/detail/SystemCall.h"
#include "platform/files/Trust.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::platform::detail {

namespace {

/// Whether the folder, once held, is still the one that we made: a start that finds it held by nobody removes it, and
/// in a shared "/tmp" another user may then make one of their own under its name before we open it. Only its owner is
/// asked, not its mode, which a volume that keeps no owners shows as the mount's for every folder.
bool isStillOurs(FileDescriptor const& folder)
{
    struct stat status = {};
    return ::fstat(folder.get(), &status) == 0 && status.st_nlink > 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::geteuid();
}

} // namespace

bool isOursAlone(struct stat const& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && isPrivate(ownershipOf(status));
}

std::optional<FileDescriptor> holdFreshFolder(boost::filesystem::path const& folder)
{
    auto descriptor = FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!descriptor) {
        return std::nullopt;
    }
    auto const held = uninterrupted([&] { return ::flock(descriptor.get(), LOCK_EX); }) == 0;
    if (!isStillOurs(descriptor)) {
        return std::nullopt;
    }
    return held ? std::move(descriptor) : FileDescriptor();
}

bool lockUnlessHeld(int folder)
{
    return uninterrupted([&] { return ::flock(folder, LOCK_EX | LOCK_NB); }) == 0;
}

} // namespace qv::platform::detail
