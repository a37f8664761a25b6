#include "platform/files/FolderTrust.h"

#include "platform/Volumes.h"
#include "platform/detail/FolderWalk.h"

#include <sys/stat.h>

#include <fcntl.h>

namespace qv::platform {
namespace {

struct stat statusOf(FileDescriptor const& descriptor)
{
    struct stat status = {};
    if (::fstat(descriptor.get(), &status) != 0) {
        status.st_ino = 0;
    }
    return status;
}

bool isSameFolder(FileDescriptor const& one, FileDescriptor const& other)
{
    auto const first = statusOf(one);
    auto const second = statusOf(other);
    return first.st_ino != 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

/// The topmost folder of the volume that holds `folder`: the one whose ".." lies on another volume, or is itself.
FileDescriptor rootOfVolume(FileDescriptor folder)
{
    auto const device = statusOf(folder).st_dev;
    for (;;) {
        FileDescriptor above(::openat(folder.get(), "..", detail::folderFlags | O_NOFOLLOW));
        if (!above) {
            return {};
        }
        if (statusOf(above).st_dev != device || isSameFolder(above, folder)) {
            return folder;
        }
        folder = std::move(above);
    }
}

/// The verdict on `folder`, whose own is `own`, once the folders above it are judged too: the first of them that others
/// may put something else in, up to the root of the file system, where ".." is the folder itself.
std::optional<FolderTrust> judgedWithWhatHoldsIt(FileDescriptor folder, Trust own)
{
    for (;;) {
        FileDescriptor above(::openat(folder.get(), "..", detail::folderFlags | O_NOFOLLOW));
        auto const trust = above ? trustOf(above) : std::nullopt;
        if (!trust) {
            return std::nullopt;
        }
        if (isSameFolder(above, folder)) {
            return FolderTrust{own, std::nullopt};
        }
        if (!mayFill(*trust)) {
            return FolderTrust{*trust, detail::pathOf(above.get())};
        }
        folder = std::move(above);
    }
}

} // namespace

std::optional<FolderTrust> trustOfFolder(boost::filesystem::path const& path)
{
    auto folder = detail::walkToFolder(path, detail::Use::Pass);
    auto const trust = folder ? trustOf(folder) : std::nullopt;
    if (!trust) {
        return std::nullopt;
    }
    if (onlyTrustedMayWrite(*trust)) {
        // Also on a volume that keeps no owners: the owner and mode that it shows are the ones that the kernel
        // enforces, and they keep everybody else from all of it.
        return judgedWithWhatHoldsIt(std::move(folder), *trust);
    }
    if (!keepsOwnersAndLinks(fileSystemKind(folder))) {
        auto volume = rootOfVolume(std::move(folder));
        auto verdict = volume ? judgedWithWhatHoldsIt(std::move(volume), *trust) : std::nullopt;
        if (verdict) {
            verdict->onVolumeWithoutOwners = true;
        }
        return verdict;
    }
    return FolderTrust{*trust, std::nullopt};
}

} // namespace qv::platform
