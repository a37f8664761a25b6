#include "platform/files/RegularFile.h"

#include "platform/detail/SystemCall.h"
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace qv::platform {

namespace {

constexpr unsigned asTheUmaskAllows = 0666;

constexpr uid_t administrator = 0;

int toOpenFlags(FileAccess access)
{
    switch (access) {
    case FileAccess::Write:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case FileAccess::ReadWrite:
        return O_RDWR | O_CREAT;
    case FileAccess::Append:
        return O_WRONLY | O_CREAT | O_APPEND;
    case FileAccess::Read:
        break;
    }
    return O_RDONLY;
}

/// What stands in the place of a regular file, in words for a log.
std::string kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device";
    }
    return "it is no regular file";
}

std::string describe(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

std::string tooLarge(std::uint64_t limit)
{
    return "it is larger than " + std::to_string(limit) + " bytes";
}

LimitedFile refused(std::string reason)
{
    return {.refusal = std::move(reason)};
}

/// A file that vanished between a look and a use is missing, not refused.
LimitedFile missingOrRefused(int error)
{
    return error == ENOENT ? LimitedFile() : refused(describe(error));
}

} // namespace

LimitedFile openFileWithin(boost::filesystem::path const& file, std::uint64_t limit, Writers writers)
{
    // Even opening a device can have effects of its own, so what is no regular file is not opened at all.
    struct stat status = {};
    if (::stat(file.c_str(), &status) != 0) {
        return missingOrRefused(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return refused(kindOf(status.st_mode));
    }
    // The name may have been given to a pipe since it was looked at; without O_NONBLOCK that would hold us.
    auto descriptor = FileDescriptor::open(file, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!descriptor) {
        return missingOrRefused(errno);
    }
    if (::fstat(descriptor.get(), &status) != 0) {
        return refused(describe(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return refused(kindOf(status.st_mode));
    }
    auto const size = static_cast<std::uint64_t>(status.st_size);
    if (size > limit) {
        return refused(tooLarge(limit));
    }
    if (writers == Writers::OursAlone) {
        if (status.st_uid != ::geteuid() && status.st_uid != administrator) {
            return refused("it belongs to another user");
        }
        if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
            return refused("others than its owner may write to it");
        }
    }
    return {.descriptor = std::move(descriptor), .size = size};
}

LimitedRead readFileWithin(boost::filesystem::path const& file, std::uint64_t limit, Writers writers)
{
    auto opened = openFileWithin(file, limit, writers);
    if (!opened.descriptor) {
        return {.refusal = std::move(opened.refusal)};
    }
    std::string contents;
    contents.reserve(static_cast<std::size_t>(opened.size));
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        auto const count =
            detail::uninterrupted([&] { return ::read(opened.descriptor.get(), buffer.data(), buffer.size()); });
        if (count < 0) {
            return {.refusal = describe(errno)};
        }
        if (count == 0) {
            return {.contents = std::move(contents)};
        }
        if (static_cast<std::uint64_t>(count) > limit - contents.size()) {
            return {.refusal = tooLarge(limit)};
        }
        contents.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

FileDescriptor openRegularFile(boost::filesystem::path const& file, FileAccess access)
{
    // Without O_NONBLOCK, a named pipe in the file's place would hold us until its other end is opened.
    auto descriptor = FileDescriptor::open(file, toOpenFlags(access) | O_NONBLOCK | O_NOCTTY, asTheUmaskAllows);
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
