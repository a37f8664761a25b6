/*
 * Asks statx for a path's birth time, following links, and converts it to a system-clock time.
 */
#include "platform/files/FileCreationTime.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace qv::platform {

std::optional<std::chrono::system_clock::time_point> fileCreationTime(boost::filesystem::path const& path)
{
    struct statx status = {};
    // The call can succeed without a birth time; only the mask tells, and the zeroed field would
    // read as 1970.
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &status) != 0 || (status.stx_mask & STATX_BTIME) == 0) {
        return std::nullopt;
    }
    return std::chrono::system_clock::time_point(std::chrono::seconds(status.stx_btime.tv_sec)
                                                 + std::chrono::nanoseconds(status.stx_btime.tv_nsec));
}

} // namespace qv::platform
