#include "platform/files/RegularFile.h"

#include "platform/detail/SystemCall.h"
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace qv::platform {

namespace {

constexpr unsigned asTheUmaskAllows = 0666;

int toOpenFlags(FileAccess access)
{
    switch (access) {
    case FileAccess::Write:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case FileAccess::ReadWrite:
        return O_RDWR | O_CREAT;
    case FileAccess::Read:
        break;
    }
    return O_RDONLY;
}

} // namespace

FileDescriptor openRegularFile(boost::filesystem::path const& file, FileAccess access)
{
    // Without O_NONBLOCK, a named pipe in the file's place would hold us until its other end is opened.
    auto descriptor = FileDescriptor::open(file, toOpenFlags(access) | O_NONBLOCK, asTheUmaskAllows);
    struct stat status = {};
    if (!descriptor || ::fstat(descriptor.get(), &status) != 0) {
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return {};
    }
    return descriptor;
}

FileDescriptor createFile(boost::filesystem::path const& file)
{
    return FileDescriptor::open(file, toOpenFlags(FileAccess::Write), readableByAll);
}

FileDescriptor openExistingForWriting(boost::filesystem::path const& file)
{
    return FileDescriptor::open(file, O_WRONLY);
}

std::optional<UniqueFile> createUniqueFile(boost::filesystem::path const& prefix)
{
    auto name = prefix.string() + "XXXXXX";
    FileDescriptor descriptor(::mkostemp(name.data(), O_CLOEXEC));
    if (!descriptor) {
        return std::nullopt;
    }
    return UniqueFile{std::move(name), std::move(descriptor)};
}

std::uint64_t sizeOf(FileDescriptor const& file)
{
    struct stat status = {};
    return ::fstat(file.get(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

std::optional<std::size_t> readAt(FileDescriptor const& file, std::uint64_t offset, std::span<std::byte> buffer)
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        auto const rest = buffer.subspan(done);
        auto const count = detail::uninterrupted(
            [&] { return ::pread(file.get(), rest.data(), rest.size(), static_cast<off_t>(offset + done)); });
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    return done;
}

bool writeAt(FileDescriptor const& file, std::uint64_t offset, std::span<std::byte const> bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        auto const rest = bytes.subspan(done);
        auto const count = detail::uninterrupted(
            [&] { return ::pwrite(file.get(), rest.data(), rest.size(), static_cast<off_t>(offset + done)); });
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return static_cast<bool>(file);
}

} // namespace qv::platform
