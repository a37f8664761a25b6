#pragma once

#include "platform/TemporaryFolder.h"

#include <boost/filesystem/path.hpp>

#include <optional>
#include <string>
#include <string_view>

// Where things are. Every fixed system path lies under one relocatable folder, the root, so that a run needs no
// administrator rights and leaves the rest of the machine alone. Safe to call from any thread unless noted.
namespace qv::platform {

/// `PORTAVO_ROOT`, read at each call; by default "portavo" in the XDG data folder. Absolute, no trailing separator.
[[nodiscard]] boost::filesystem::path root();

/// The real place of a fixed system path such as "/Library/Preferences". Apply it once: paths that the user chose,
/// and paths that came from here, are already real.
[[nodiscard]] boost::filesystem::path systemPath(std::string_view fixedPath);

enum class StandardFolder
{
    Applications,           ///< /Applications
    ApplicationSupport,     ///< /Library/Application Support
    Preferences,            ///< /Library/Preferences
    SharedDocuments,        ///< /Users/Shared
    Volumes,                ///< /Volumes
    Home,                   ///< $HOME, under the root
    UserApplicationSupport, ///< ~/Library/Application Support
    UserCaches,             ///< ~/Library/Caches
    UserLogs,               ///< ~/Library/Logs
    UserPreferences,        ///< ~/Library/Preferences
    UserDesktop,            ///< ~/Desktop
    UserDocuments,          ///< ~/Documents
    UserDownloads,          ///< ~/Downloads
};

/// The real path of a standard folder. Does not touch the disk, so the folder may not exist yet.
[[nodiscard]] boost::filesystem::path standardFolder(StandardFolder folder);

/// Makes child processes find the root's "/usr/bin" and "/usr/sbin" first. It changes the environment, so call it
/// before there are other threads.
void useRootTools();

/// A folder that could not be made, or that is there but may not be used, and why, in words for the user.
struct FolderProblem
{
    boost::filesystem::path folder;
    std::string reason;
    /// For a folder that is there but may not be used, what the user may do instead; empty for one not made.
    std::string remedy;
};

/// Does the above, creates the standard folders and the run's temporary folder, and points the environment at them, so
/// that Qt's standard and temporary locations agree with ours. Call it at the start of `main`, and keep what it returns
/// until the end of the run. Nothing when a folder could not be created; `problem` then names the first.
[[nodiscard]] std::optional<TemporaryFolder> enterRoot(FolderProblem& problem);
[[nodiscard]] std::optional<TemporaryFolder> enterRoot();

} // namespace qv::platform
