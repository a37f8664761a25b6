#include "platform/files/FolderTrust.h"

#include "platform/detail/FolderWalk.h"

#include <sys/stat.h>

#include <fcntl.h>

namespace qv::platform {
namespace {

bool isSameFolder(FileDescriptor const& one, FileDescriptor const& other)
{
    struct stat first = {};
    struct stat second = {};
    return ::fstat(one.get(), &first) == 0 && ::fstat(other.get(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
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
    if (!onlyTrustedMayWrite(*trust)) {
        return FolderTrust{*trust, std::nullopt};
    }
    return judgedWithWhatHoldsIt(std::move(folder), *trust);
}

} // namespace qv::platform
