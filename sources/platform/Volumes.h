#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Volumes and the file systems on them. Safe to call from any thread.
namespace qv::platform {

/// The volume that stands for the real "/".
inline constexpr std::string_view bootVolumeName = "System";

enum class VolumeKind
{
    Fixed,
    Removable,
};

struct Volume
{
    std::string name;
    /// Real path without a trailing separator.
    boost::filesystem::path mountPoint;
    VolumeKind kind = VolumeKind::Fixed;
};

/// The fixed boot volume, then by name each folder in the root's "Volumes" as a removable one. A name that begins with
/// a dot is no volume, so a medium can be prepared there and mounted by renaming it.
[[nodiscard]] std::vector<Volume> mountedVolumes();

struct VolumeSpace
{
    std::uint64_t availableBytes = 0;
    std::uint64_t totalBytes = 0;
};

/// Of the volume that holds `path`, which must exist.
[[nodiscard]] std::optional<VolumeSpace> volumeSpace(boost::filesystem::path const& path);

/// Whether the volume that holds `path` is mounted read-only.
[[nodiscard]] bool isOnReadOnlyVolume(boost::filesystem::path const& path);

enum class FileSystemKind
{
    Other = 0,
    Apfs = 1,
    ExFat = 2,
    Hfs = 3,
    Ntfs = 4,
    Smb = 5,
    Udf = 6,
    MsDos = 7,
};

/// Of the volume that holds `path`; `Other` also when that cannot be learnt.
[[nodiscard]] FileSystemKind fileSystemKind(boost::filesystem::path const& path);

/// The same for the volume that holds what is open at `descriptor`.
[[nodiscard]] FileSystemKind fileSystemKind(FileDescriptor const& descriptor);

/// Whether a file system of `kind` keeps an owner for each file and may hold links, as the trust rule takes for
/// granted: every kind but FAT and exFAT. There each file and folder shows the owner and mode that the volume was
/// mounted with, so whoever may change one may change them all, and no link can lead out of the volume.
[[nodiscard]] bool keepsOwnersAndLinks(FileSystemKind kind);

/// Makes `fileSystemKind` give `kind` for the volume that holds `path`, or the kernel's answer again for nothing.
void overrideFileSystemKind(boost::filesystem::path const& path, std::optional<FileSystemKind> kind);

} // namespace qv::platform
