#include "platform/files/RegularFile.h"

#include "platform/detail/SystemCall.h"
#include "platform/files/Files.h"
#include "platform/files/Folder.h"
#include "platform/files/Trust.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

namespace qv::platform {

namespace {

constexpr unsigned asTheUmaskAllows = 0666;
/// As many links one after the other as the kernel follows before it gives up with ELOOP.
constexpr std::size_t mostLinksFollowed = 40;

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

LimitedFile refused(std::string reason)
{
    return {.refusal = std::move(reason)};
}

LimitedFile tooLarge(std::uint64_t limit)
{
    return {.refusal = "it is larger than " + std::to_string(limit) + " bytes", .tooLarge = true};
}

/// A file that vanished between a look and a use is missing, not refused.
LimitedFile missingOrRefused(int error)
{
    return error == ENOENT ? LimitedFile() : refused(describe(error));
}

/// Why the file open with `status` is not to be read as one that `writers` wrote; empty when it is.
std::string_view writerRefusal(struct stat const& status, Writers writers)
{
    if (writers == Writers::Anyone) {
        return {};
    }
    return distrustAsOursAlone(trustOf(ownershipOf(status)));
}

/// The file open at `descriptor`, once it is known to be a regular file of at most `limit` bytes that `writers` wrote.
LimitedFile measured(FileDescriptor descriptor, std::uint64_t limit, Writers writers)
{
    struct stat status = {};
    if (::fstat(descriptor.get(), &status) != 0) {
        return refused(describe(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return refused(kindOf(status.st_mode));
    }
    auto const size = static_cast<std::uint64_t>(status.st_size);
    if (size > limit) {
        return tooLarge(limit);
    }
    if (auto const refusal = writerRefusal(status, writers); !refusal.empty()) {
        return refused(std::string(refusal));
    }
    return {.descriptor = std::move(descriptor), .size = size, .mode = status.st_mode & ALLPERMS};
}

/// What the link `name` in `folder` leads to, as it says it.
std::optional<boost::filesystem::path> targetOf(Folder const& folder, std::string const& name)
{
    std::array<char, PATH_MAX> target{};
    auto const length = ::readlinkat(folder.descriptor(), name.c_str(), target.data(), target.size() - 1);
    return length > 0 ? std::optional(boost::filesystem::path(std::string(target.data(), std::size_t(length))))
                      : std::nullopt;
}

/// A file that must be ours alone is reached as `Folder::open` reaches a folder: no folder of another user is entered
/// on the way, and a link is followed only when `mayFollow` lets us, its own name included. Each folder and link is
/// judged on what was opened, and the file is opened in the folder that was judged, so none can be swapped between.
LimitedFile openOursAlone(boost::filesystem::path file, std::uint64_t limit, Links links)
{
    for (std::size_t followed = 0;; ++followed) {
        auto const parent = Folder::openParent(file);
        if (!parent) {
            return missingOrRefused(errno);
        }
        // Named, not bound: clang 14 cannot capture a structured binding in the lambda below.
        auto const& folder = parent->first;
        auto const& name = parent->second;
        struct stat status = {};
        if (::fstatat(folder.descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return missingOrRefused(errno);
        }
        if (!S_ISLNK(status.st_mode)) {
            // Even opening a device can have effects of its own, so what is no regular file is not opened at all.
            if (!S_ISREG(status.st_mode)) {
                return refused(kindOf(status.st_mode));
            }
            FileDescriptor descriptor(detail::uninterrupted([&] {
                return ::openat(folder.descriptor(), name.c_str(),
                                O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
            }));
            if (!descriptor) {
                return errno == ELOOP ? refused(std::string(distrustOf(Trust::Link))) : missingOrRefused(errno);
            }
            return measured(std::move(descriptor), limit, Writers::OursAlone);
        }
        if (links == Links::Refused) {
            return refused(std::string(distrustOf(Trust::Link)));
        }
        if (!mayFollow(ownershipOf(status))) {
            return refused("it is a link of another user");
        }
        auto const target = followed < mostLinksFollowed ? targetOf(folder, name) : std::nullopt;
        if (!target) {
            return refused(describe(followed < mostLinksFollowed ? errno : ELOOP));
        }
        // A relative target is taken from the folder that holds the link, as the kernel takes it.
        file = target->is_absolute() ? *target : file.parent_path() / *target;
    }
}

} // namespace

LimitedFile openFileWithin(boost::filesystem::path const& file, std::uint64_t limit, Writers writers, Links links)
{
    if (writers == Writers::OursAlone) {
        return openOursAlone(file, limit, links);
    }
    struct stat link = {};
    if (::lstat(file.c_str(), &link) != 0) {
        return missingOrRefused(errno);
    }
    if (S_ISLNK(link.st_mode) && links == Links::Refused) {
        return refused(std::string(distrustOf(Trust::Link)));
    }
    // Even opening a device can have effects of its own, so what is no regular file is not opened at all.
    struct stat status = {};
    if (::stat(file.c_str(), &status) != 0) {
        return missingOrRefused(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return refused(kindOf(status.st_mode));
    }
    // The name may have been given to a pipe since it was looked at; without O_NONBLOCK that would hold us. Nor does
    // a link that took the file's place since then lead us anywhere.
    auto const followed = S_ISLNK(link.st_mode) ? 0 : O_NOFOLLOW;
    auto descriptor = FileDescriptor::open(file, O_RDONLY | O_NONBLOCK | O_NOCTTY | followed);
    if (!descriptor) {
        return errno == ELOOP ? refused(std::string(distrustOf(Trust::Link))) : missingOrRefused(errno);
    }
    return measured(std::move(descriptor), limit, writers);
}

LimitedRead readFileWithin(boost::filesystem::path const& file, std::uint64_t limit, Writers writers, Links links)
{
    auto opened = openFileWithin(file, limit, writers, links);
    if (!opened.descriptor) {
        return {.refusal = std::move(opened.refusal), .tooLarge = opened.tooLarge};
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
            return {.contents = std::move(contents), .mode = opened.mode};
        }
        if (static_cast<std::uint64_t>(count) > limit - contents.size()) {
            auto const refusal = tooLarge(limit);
            return {.refusal = refusal.refusal, .tooLarge = true};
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
