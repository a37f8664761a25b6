#include "platform/files/Files.h"

#include "platform/detail/SystemCall.h"
#include "platform/files/RegularFile.h"
#include "platform/files/Trust.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace qv::platform {

namespace {

// Boost's copy_file fails across file systems, so the copying below uses the standard library's paths.
namespace stdfs = std::filesystem;

/// Runs a call that gives the size of its answer when asked with no buffer. Empty when it fails.
template <typename Query>
std::string querySized(Query query)
{
    std::string answer(static_cast<std::size_t>(std::max<ssize_t>(query(nullptr, 0), 0)), '\0');
    answer.resize(static_cast<std::size_t>(std::max<ssize_t>(query(answer.data(), answer.size()), 0)));
    return answer;
}

/// Access-control lists are among them.
void copyExtendedAttributes(char const* source, char const* destination)
{
    std::istringstream names(
        querySized([&](char* into, std::size_t size) { return ::llistxattr(source, into, size); }));
    for (std::string name; std::getline(names, name, '\0');) {
        auto const value =
            querySized([&](char* into, std::size_t size) { return ::lgetxattr(source, name.c_str(), into, size); });
        ::lsetxattr(destination, name.c_str(), value.data(), value.size(), 0);
    }
}

void copyMetadata(stdfs::path const& source, stdfs::path const& destination)
{
    struct stat status = {};
    if (::lstat(source.c_str(), &status) != 0) {
        detail::throwLastError("lstat");
    }
    // A copy that belongs to somebody else must not run with that one's rights.
    if (::lchown(destination.c_str(), status.st_uid, status.st_gid) != 0) {
        status.st_mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    }
    copyExtendedAttributes(source.c_str(), destination.c_str());
    if (!S_ISLNK(status.st_mode) && ::chmod(destination.c_str(), status.st_mode & ALLPERMS) != 0) {
        detail::throwLastError("chmod");
    }
    std::array const times{status.st_atim, status.st_mtim};
    ::utimensat(AT_FDCWD, destination.c_str(), times.data(), AT_SYMLINK_NOFOLLOW);
}

void copyEntry(stdfs::path const& source, stdfs::path const& destination)
{
    auto const status = stdfs::symlink_status(source);
    // Writing through a link that is in the way would change something outside the destination.
    if (is_symlink(status) || stdfs::is_symlink(destination)) {
        stdfs::remove(destination);
    }

    if (is_symlink(status)) {
        stdfs::copy_symlink(source, destination);
    } else if (is_directory(status)) {
        stdfs::create_directory(destination);
        for (auto const& entry : stdfs::directory_iterator(source)) {
            copyEntry(entry.path(), destination / entry.path().filename());
        }
    } else {
        stdfs::copy_file(source, destination, stdfs::copy_options::overwrite_existing);
    }
    copyMetadata(source, destination);
}

bool liesWithin(stdfs::path const& path, stdfs::path const& folder)
{
    auto const relative = stdfs::relative(path, folder);
    return relative.empty() || *relative.begin() != "..";
}

} // namespace

bool removeWhatIsNoLock(boost::filesystem::path const& lock)
{
    struct stat status = {};
    if (::lstat(lock.c_str(), &status) != 0
        || (S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) <= maximumLockFileSize)) {
        return false;
    }
    boost::system::error_code error;
    return boost::filesystem::remove(lock, error);
}

std::optional<std::string> readFile(boost::filesystem::path const& file)
{
    auto const descriptor = openRegularFile(file, FileAccess::Read);
    return descriptor ? descriptor.readAll() : std::nullopt;
}

bool replaceFile(boost::filesystem::path const& file, std::string_view contents, unsigned mode)
{
    auto pending = createUniqueFile(file.parent_path() / ".pending-");
    if (!pending) {
        return false;
    }
    auto& [path, descriptor] = *pending;
    if (descriptor.writeAll(contents) && ::fchmod(descriptor.get(), mode) == 0 && ::fdatasync(descriptor.get()) == 0
        && descriptor.close() && std::rename(path.c_str(), file.c_str()) == 0) {
        return true;
    }
    removeFile(path);
    return false;
}

std::optional<unsigned> permissionsOf(FileDescriptor const& file)
{
    struct stat status = {};
    return ::fstat(file.get(), &status) == 0 ? std::optional(status.st_mode & ALLPERMS) : std::nullopt;
}

bool removeFile(boost::filesystem::path const& file)
{
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

std::optional<boost::filesystem::path> createPrivateFolder(boost::filesystem::path const& parent,
                                                           std::string_view prefix)
{
    auto name = (parent / (std::string(prefix) + "XXXXXX")).native();
    if (::mkdtemp(name.data()) == nullptr) {
        return std::nullopt;
    }
    return boost::filesystem::path(name);
}

FileDescriptor lockFolder(boost::filesystem::path const& folder)
{
    std::error_code ignored;
    stdfs::create_directories(folder.native(), ignored);

    // A lock on the folder itself could be held by anyone who may read it, for ever. The lock file is ours alone, so
    // nobody else can open it; O_NONBLOCK keeps a pipe in its place from holding us.
    auto descriptor =
        FileDescriptor::open(folder / folderLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, ownerOnly);
    struct stat status = {};
    if (!descriptor || ::fstat(descriptor.get(), &status) != 0) {
        return {};
    }
    if (auto const ownership = ownershipOf(status);
        !S_ISREG(status.st_mode) || trustOf(ownership) != Trust::OwnerAlone || !isPrivate(ownership)) {
        errno = EPERM;
        return {};
    }
    if (detail::uninterrupted([&] { return ::flock(descriptor.get(), LOCK_EX); }) != 0) {
        return {};
    }
    return descriptor;
}

bool copyDirectory(boost::filesystem::path const& source, boost::filesystem::path const& destination)
{
    try {
        // A copy into its own source would never end.
        if (liesWithin(stdfs::absolute(destination.native()), stdfs::absolute(source.native()))) {
            return false;
        }
        copyEntry(source.native(), destination.native());
        return true;
    } catch (std::system_error const&) {
        return false;
    }
}

} // namespace qv::platform
