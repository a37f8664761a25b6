#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whole-file operations that the standard library lacks. Safe to call from any thread.
namespace qv::platform {

inline constexpr unsigned readableByAll = 0644;
inline constexpr unsigned executableByAll = 0755;
inline constexpr unsigned ownerOnly = 0600;

/// Far more than a lock file of QLockFile holds: a process id, a program name and a host name.
inline constexpr std::uint64_t maximumLockFileSize = 4096;

/// QLockFile reads what is in a lock's place to learn whether its owner lives, and would wait for good for the writer
/// of a pipe there, or read a device or a huge file to its end. The lock of a living process is never any of those, so
/// such a thing, anything but a regular file within `maximumLockFileSize`, is removed as a stale lock would be. True
/// when something was removed.
bool removeWhatIsNoLock(boost::filesystem::path const& lock);

/// The file in a folder that `lockFolder` locks.
inline constexpr auto folderLockName = ".lock";

/// The contents of a regular file. Nothing for anything else, with the reason in `errno`.
[[nodiscard]] std::optional<std::string> readFile(boost::filesystem::path const& file);

/// Writes `contents` so that a reader, or a crash, finds either the old file or the whole new one.
[[nodiscard]] bool replaceFile(boost::filesystem::path const& file, std::string_view contents,
                               unsigned mode = readableByAll);

/// The permission bits of an open file, with the set-user, set-group and sticky bits.
[[nodiscard]] std::optional<unsigned> permissionsOf(FileDescriptor const& file);

/// Removes a file, a link or a pipe, but never a folder. True when it is gone, or was not there.
bool removeFile(boost::filesystem::path const& file);

/// Makes a folder that only we may enter, in `parent`, whose new name begins with `prefix`. Nothing on failure, with
/// the reason in `errno`.
[[nodiscard]] std::optional<boost::filesystem::path> createPrivateFolder(boost::filesystem::path const& parent,
                                                                         std::string_view prefix);

/// Creates the folder when missing and waits for an exclusive lock on it, which holds against other threads and
/// processes of the same user until the result is closed. The lock is taken on the file `folderLockName` in it, which
/// only the user may open. Invalid on failure, also when that file is a link, belongs to another user or may be opened
/// by others.
[[nodiscard]] FileDescriptor lockFolder(boost::filesystem::path const& folder);

/// Copies a file or a folder tree so that `destination` is the copy: data, permissions, times and, as far as the user
/// and the file system allow, ownership, access-control lists and extended attributes. Links are not followed.
[[nodiscard]] bool copyDirectory(boost::filesystem::path const& source, boost::filesystem::path const& destination);

} // namespace qv::platform
