#include "platform/detail/TemporaryFolderHold.h"

#include "platform/detail/SystemCall.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::platform::detail {

namespace {

constexpr mode_t othersRights = S_IRWXG | S_IRWXO;

bool isRemoved(FileDescriptor const& folder)
{
    struct stat status = {};
    return ::fstat(folder.get(), &status) != 0 || status.st_nlink == 0;
}

} // namespace

bool isOursAlone(struct stat const& status)
{
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & othersRights) == 0;
}

std::optional<FileDescriptor> holdFreshFolder(boost::filesystem::path const& folder)
{
    auto descriptor = FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!descriptor) {
        return std::nullopt;
    }
    if (uninterrupted([&] { return ::flock(descriptor.get(), LOCK_EX); }) != 0) {
        return FileDescriptor();
    }
    return isRemoved(descriptor) ? std::nullopt : std::optional(std::move(descriptor));
}

bool lockUnlessHeld(int folder)
{
    return uninterrupted([&] { return ::flock(folder, LOCK_EX | LOCK_NB); }) == 0;
}

} // namespace qv::platform::detail
