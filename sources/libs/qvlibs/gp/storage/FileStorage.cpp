/*
 * Implements the storage interface for one regular file by passing offsets and buffers straight to
 * the platform layer. The descriptor is the sole state, so whether it is valid decides whether the
 * storage is open.
 */
#include "libs/qvlibs/gp/storage/FileStorage.h"

#include "platform/files/RegularFile.h"

namespace QV::GP {
namespace {

using qv::platform::FileAccess;

FileAccess toFileAccess(eAccessMode access)
{
    switch (access) {
    case eAccessWrite:
        return FileAccess::Write;
    case eAccessReadWrite:
        return FileAccess::ReadWrite;
    case eAccessRead:
        break;
    }
    // Reached for `eAccessRead` and for any value outside the enumeration, which thus gets the
    // least access.
    return FileAccess::Read;
}

} // namespace

bool FileStorage::open(FileName const& file, eAccessMode access, eLockingMode /*locking*/)
{
    // Done before the name is checked, so even a refused call gives up the previous file.
    close();
    if (file.hasSubPath()) {
        return false;
    }
    auto const path = (access == eAccessRead ? file : file.asWritten()).getPosixPath();
    m_descriptor = qv::platform::openRegularFile(path, toFileAccess(access));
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
    return qv::platform::sizeOf(m_descriptor);
}

std::optional<std::size_t> FileStorage::readAt(std::uint64_t offset, std::span<std::byte> buffer) const
{
    return qv::platform::readAt(m_descriptor, offset, buffer);
}

bool FileStorage::writeAt(std::uint64_t offset, std::span<std::byte const> bytes)
{
    return qv::platform::writeAt(m_descriptor, offset, bytes);
}

bool FileStorage::flush()
{
    // There is no buffer to empty, so this just reports whether a file is open.
    return isOpen();
}

} // namespace QV::GP
