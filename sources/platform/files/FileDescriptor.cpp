/*
 * Wraps a descriptor so that exactly one object closes it: moving empties the source to -1, and
 * closing goes through `release`, so a second close does nothing. Reading and writing repeat
 * interrupted and partial calls until all is done or one fails.
 */
#include "platform/files/FileDescriptor.h"

#include "platform/detail/SystemCall.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace qv::platform {

FileDescriptor::FileDescriptor(int descriptor) noexcept
    : m_descriptor(descriptor)
{
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : m_descriptor(other.release())
{
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // The old descriptor closes when `previous` goes out of scope. Moving an object holding 5 onto
    // itself first empties it, then puts 5 back, and `previous` holds -1.
    FileDescriptor const previous(std::exchange(m_descriptor, other.release()));
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    // Whoever is unwinding from a failed call still wants to read its reason.
    auto const reason = errno;
    close();
    errno = reason;
}

FileDescriptor FileDescriptor::open(boost::filesystem::path const& path, int flags, unsigned mode)
{
    return FileDescriptor(detail::uninterrupted([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); }));
}

int FileDescriptor::release() noexcept
{
    return std::exchange(m_descriptor, -1);
}

bool FileDescriptor::close() noexcept
{
    // Given up before the call, so that a failed close is not tried again on a number that may by
    // then belong to another file.
    return !*this || ::close(release()) == 0;
}

std::optional<std::string> FileDescriptor::readAll() const
{
    std::string contents;
    std::array<char, 16 * 1024> buffer;
    for (;;) {
        auto const count = detail::uninterrupted([&] { return ::read(m_descriptor, buffer.data(), buffer.size()); });
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            return contents;
        }
        contents.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

bool FileDescriptor::writeAll(std::string_view bytes) const
{
    while (!bytes.empty()) {
        auto const count = detail::uninterrupted([&] { return ::write(m_descriptor, bytes.data(), bytes.size()); });
        if (count < 0) {
            return false;
        }
        // A write may take fewer bytes than offered: of 10 with 4 taken, the next round offers the
        // last 6.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace qv::platform
