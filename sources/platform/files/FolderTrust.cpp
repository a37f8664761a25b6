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

/// The first folder above `folder` that others may put something else in, up to the root of the file system, where
/// ".." is the folder itself.
std::optional<std::optional<FolderTrust>> distrustAbove(FileDescriptor folder)
{
    for (;;) {
        FileDescriptor above(::openat(folder.get(), "..", detail::folderFlags | O_NOFOLLOW));
        auto const trust = above ? trustOf(above) : std::nullopt;
        if (!trust) {
            return std::nullopt;
        }
        if (isSameFolder(above, folder)) {
            return std::optional<FolderTrust>();
        }
        if (!mayFill(*trust)) {
            return std::optional(FolderTrust{*trust, detail::pathOf(above.get())});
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
    auto const above = distrustAbove(std::move(folder));
    if (!above) {
        return std::nullopt;
    }
    return above->value_or(FolderTrust{*trust, std::nullopt});
}

} // namespace qv::platform
