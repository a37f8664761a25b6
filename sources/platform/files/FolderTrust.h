#pragma once

#include "platform/files/Trust.h"

#include <boost/filesystem/path.hpp>

#include <optional>

namespace qv::platform {

/// The trust rule's verdict on a folder that others must not be able to change or move, and where it falls.
struct FolderTrust
{
    Trust trust = Trust::OwnerAlone;
    /// The folder above it that others may put something else in the place of it in, or nothing when the verdict is
    /// on the folder itself.
    std::optional<boost::filesystem::path> above;
    /// Whether the folder lies on a volume that keeps no owners (`keepsOwnersAndLinks`) and others than trusted users
    /// may change it: whoever may write anywhere on the volume may change the folder, and nobody can lead it out of
    /// the volume. So `above` is judged from the folder that holds the volume on. A folder there that only trusted
    /// users may change is judged as on any other volume, since the mode that the volume shows keeps the rest out.
    bool onVolumeWithoutOwners = false;
};

/// The verdict on the folder at `path` for whoever finds it again by that path later, as a program that is handed the
/// path does. The path is walked as `Folder::open` walks one, so a link or a folder of another user on the way fails
/// with EACCES: its owner could turn it elsewhere at any time. The folder itself is judged on the open folder, and so
/// is each folder above it, up from the folder through "..": one that `mayFill` does not let us fill is the verdict,
/// since others may put another folder in the place of the one that it holds. On a volume that keeps no owners, where
/// others may change the folder, the folders of the volume are passed over, and the judging of what holds it begins at
/// the folder that holds the volume.
/// Nothing when it is no folder or cannot be reached, with the reason in `errno`. Safe to call from any thread.
[[nodiscard]] std::optional<FolderTrust> trustOfFolder(boost::filesystem::path const& path);

} // namespace qv::platform
