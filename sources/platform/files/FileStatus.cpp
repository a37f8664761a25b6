/*
 * Fills a portable status from a single statx call; the two public functions differ only in
 * whether a link at the end of the path is followed.
 */
#include "platform/files/FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace qv::platform {

namespace {

FileStatus::Time toTime(statx_timestamp const& time)
{
    return FileStatus::Time(std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec));
}

std::optional<FileStatus> examine(boost::filesystem::path const& path, int flags)
{
    struct statx status = {};
    // Success does not promise a birth time, so its mask bit is checked below before the field is
    // used.
    if (::statx(AT_FDCWD, path.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &status) != 0) {
        return std::nullopt;
    }
    return FileStatus{
        .isFolder = S_ISDIR(status.stx_mode),
        .writableByOwner = (status.stx_mode & S_IWUSR) != 0,
        .size = status.stx_size,
        .created = (status.stx_mask & STATX_BTIME) != 0 ? std::optional(toTime(status.stx_btime)) : std::nullopt,
        .modified = toTime(status.stx_mtime),
        .accessed = toTime(status.stx_atime),
    };
}

} // namespace

std::optional<FileStatus> fileStatus(boost::filesystem::path const& path)
{
    return examine(path, 0);
}

// A link to a folder therefore has `isFolder` false here, but true in `fileStatus`.
std::optional<FileStatus> linkStatus(boost::filesystem::path const& path)
{
    return examine(path, AT_SYMLINK_NOFOLLOW);
}

} // namespace qv::platform
