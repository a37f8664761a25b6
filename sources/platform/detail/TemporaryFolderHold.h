#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <optional>
#include <string_view>

struct stat;

// What keeps a private temporary folder of ours from being taken for one of an ended run: an exclusive lock on the
// folder itself, held for as long as the folder is in use. The lock belongs to the opening of the folder, not to the
// process: it holds against another opening in the same process, the kernel drops it when the last descriptor of that
// opening closes, as it does when its process is killed, and a program that is handed the descriptor keeps it held.
// Only we may open a folder that only we may enter, so nobody else can hold it; a lock file inside would show in a
// folder that the run's programs fill. Safe to call from any thread.
namespace qv::platform::detail {

/// How the name of every temporary folder of ours begins: one that is made for a run, and one that outlives it.
inline constexpr std::string_view temporaryFolderPrefix = "Portavo-";

/// Whether `status` is that of a folder as we make them: a folder, not a link, of ours alone, that nobody else may
/// enter.
[[nodiscard]] bool isOursAlone(struct stat const& status);

/// The lock of the folder at `folder`, just made. It waits while a start holds the folder to see whether it is in use.
/// Nothing when the folder is gone before it could be held, as that start removes one that it finds held by nobody, or
/// when what is then under its name is not a folder of ours: the caller makes another. An invalid descriptor
/// where the file system locks no folders; the folder is then taken unheld, and stays when its run is killed.
[[nodiscard]] std::optional<FileDescriptor> holdFreshFolder(boost::filesystem::path const& folder);

/// Takes the lock of the folder open at `folder` unless somebody holds it. True when it is now held through `folder`.
[[nodiscard]] bool lockUnlessHeld(int folder);

} // namespace qv::platform::detail
