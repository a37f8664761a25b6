#include "libs/qvlibs/gp/storage/FileStorage.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QV::GP {
namespace {

constexpr mode_t kNewFileMode = 0666;

int toOpenFlags(eAccessMode access)
{
    switch (access) {
    case eAccessWrite:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case eAccessReadWrite:
        return O_RDWR | O_CREAT;
    case eAccessRead:
        break;
    }
    return O_RDONLY;
}

} // namespace

bool FileStorage::open(FileName const& file, eAccessMode access, eLockingMode /*locking*/)
{
    close();
    if (file.hasSubPath()) {
        return false;
    }
    auto const path = (access == eAccessRead ? file : file.asWritten()).getPosixPath();

    // Without O_NONBLOCK, a named pipe in the file's place would hold us until its other end is opened.
    m_descriptor = qv::platform::FileDescriptor::open(path, toOpenFlags(access) | O_NONBLOCK, kNewFileMode);
    struct stat status = {};
    if (::fstat(m_descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        close();
    }
    return isOpen();
}

void FileStorage::close()
{
    m_descriptor.close();
}

bool FileStorage::isOpen() const
{
    return static_cast<bool>(m_descriptor);
}

std::uint64_t FileStorage::getSize() const
{
    struct stat status = {};
    return ::fstat(m_descriptor.get(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

std::optional<std::size_t> FileStorage::readAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        auto const rest = buffer.subspan(done);
        auto const count = ::pread(m_descriptor.get(), rest.data(), rest.size(), static_cast<off_t>(offset + done));
        if (count > 0) {
            done += static_cast<std::size_t>(count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return done;
}

bool FileStorage::writeAt(std::uint64_t offset, std::span<std::byte const> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        auto const rest = bytes.subspan(done);
        auto const count = ::pwrite(m_descriptor.get(), rest.data(), rest.size(), static_cast<off_t>(offset + done));
        if (count > 0) {
            done += static_cast<std::size_t>(count);
        } else if (count == 0 || errno != EINTR) {
            return false;
        }
    }
    return isOpen();
}

bool FileStorage::flush()
{
    return isOpen();
}

} // namespace QV::GP
