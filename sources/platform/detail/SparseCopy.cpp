#include "platform/detail/SparseCopy.h"

#include "platform/detail/SystemCall.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>

namespace qv::platform::detail {

namespace {

/// Up to `length` bytes from where each descriptor stands. True also when the source ends sooner.
bool copyRange(int from, int to, off_t length)
{
    std::array<char, 1 << 16> buffer{};
    while (length > 0) {
        auto const wanted = static_cast<std::size_t>(std::min<off_t>(length, buffer.size()));
        auto const count = uninterrupted([&] { return ::read(from, buffer.data(), wanted); });
        if (count <= 0) {
            return count == 0;
        }
        for (ssize_t written = 0; written < count;) {
            auto const step = uninterrupted(
                [&] { return ::write(to, buffer.data() + written, static_cast<std::size_t>(count - written)); });
            if (step < 0) {
                return false;
            }
            written += step;
        }
        length -= count;
    }
    return true;
}

} // namespace

bool copyBytes(int from, int to)
{
    struct stat status = {};
    auto const start = ::lseek(from, 0, SEEK_CUR);
    if (start < 0 || ::fstat(from, &status) != 0) {
        return false;
    }
    // Files that the kernel makes up as they are read, such as those in /proc, claim no size and have no holes.
    if (status.st_size == 0) {
        return copyRange(from, to, std::numeric_limits<off_t>::max());
    }
    auto const end = std::max(start, status.st_size);
    for (auto offset = start; offset < end;) {
        auto data = ::lseek(from, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            break;
        }
        // A file system that cannot tell its holes holds none that we could keep.
        auto const hole = data < 0 ? end : ::lseek(from, data, SEEK_HOLE);
        data = data < 0 ? offset : data;
        if (hole < 0 || ::lseek(from, data, SEEK_SET) < 0 || ::lseek(to, data - start, SEEK_SET) < 0
            || !copyRange(from, to, hole - data)) {
            return false;
        }
        offset = hole > data ? hole : end;
    }
    // The copy ends where the source does, even in a hole.
    return ::ftruncate(to, end - start) == 0;
}

} // namespace qv::platform::detail
