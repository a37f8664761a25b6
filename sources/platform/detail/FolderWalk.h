#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <fcntl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How `platform::Folder` reaches a folder by its path, one name at a time, and makes the folders that are missing on
// the way. After a failure `errno` says why. Safe to call from any thread.
namespace qv::platform::detail {

inline constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

/// Whether a walk only passes through its folders, or goes on to put something in the one that it reaches.
enum class Use
{
    Pass,
    Fill,
};

/// The names of a path as the kernel takes them: empty ones and "." dropped, ".." kept. No more than `most` + 1 of
/// them, so that a path of megabytes that is to be refused for its depth costs no more than a short one.
[[nodiscard]] std::vector<std::string> stepsOf(std::string_view text, std::size_t most = SIZE_MAX);

/// Where a descriptor leads, for the log alone.
[[nodiscard]] boost::filesystem::path pathOf(int descriptor);

/// The folder at `path`, reached as `Folder::open` describes, and for `Use::Fill` one that we may fill.
[[nodiscard]] FileDescriptor walkToFolder(boost::filesystem::path const& path, Use use);

/// The same, creating the names of the path itself from the first one that is missing on with `mode`, as
/// `makeFolders` does.
[[nodiscard]] FileDescriptor walkToFolderMaking(boost::filesystem::path const& path, unsigned mode);

/// Creates `names` below `from`, one inside the other, and opens the last, which is to be filled. Each is opened
/// without following a link, so a link in its place fails, and a folder of another user is not entered. A name is made
/// only in a folder that `mayFill` lets us fill, and closed to others from the start; a folder that was there already
/// keeps its mode.
[[nodiscard]] FileDescriptor makeFolders(FileDescriptor const& from, std::vector<std::string> const& names,
                                         unsigned mode);

} // namespace qv::platform::detail
