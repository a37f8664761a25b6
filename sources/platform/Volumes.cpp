#include "platform/Volumes.h"

#include "platform/Root.h"
#include "platform/detail/Override.h"

#include <boost/filesystem/operations.hpp>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>

namespace qv::platform {

namespace fs = boost::filesystem;

namespace {

struct KnownFileSystem
{
    std::uint32_t magic;
    FileSystemKind kind;
};

constexpr std::array knownFileSystems{
    KnownFileSystem{0x42535041, FileSystemKind::Apfs}, KnownFileSystem{0x2011BAB0, FileSystemKind::ExFat},
    KnownFileSystem{0x4244, FileSystemKind::Hfs},      // hfs
    KnownFileSystem{0x482B, FileSystemKind::Hfs},      // hfsplus
    KnownFileSystem{0x5346544E, FileSystemKind::Ntfs}, // ntfs
    KnownFileSystem{0x7366746E, FileSystemKind::Ntfs}, // ntfs3
    KnownFileSystem{0x517B, FileSystemKind::Smb},      // smbfs
    KnownFileSystem{0xFF534D42, FileSystemKind::Smb},  // cifs
    KnownFileSystem{0xFE534D42, FileSystemKind::Smb},  // smb3
    KnownFileSystem{0x15013346, FileSystemKind::Udf},  KnownFileSystem{0x4D44, FileSystemKind::MsDos},
};

std::optional<struct statfs> fileSystemStatus(fs::path const& path)
{
    struct statfs status = {};
    return ::statfs(path.c_str(), &status) == 0 ? std::optional(status) : std::nullopt;
}

/// A volume, by its device, and the kind that it is taken for.
struct KindOfDevice
{
    dev_t device;
    FileSystemKind kind;
};

constinit detail::Override<KindOfDevice> kindOverride;

FileSystemKind kindOf(struct statfs const& status, struct stat const& file)
{
    if (auto const taken = kindOverride.get(); taken && taken->device == file.st_dev) {
        return taken->kind;
    }
    auto const known =
        std::ranges::find(knownFileSystems, static_cast<std::uint32_t>(status.f_type), &KnownFileSystem::magic);
    return known == knownFileSystems.end() ? FileSystemKind::Other : known->kind;
}

} // namespace

std::vector<Volume> mountedVolumes()
{
    std::vector<Volume> volumes{{std::string(bootVolumeName), "/", VolumeKind::Fixed}};

    boost::system::error_code error;
    for (fs::directory_iterator entry(standardFolder(StandardFolder::Volumes), error), end; !error && entry != end;
         entry.increment(error)) {
        boost::system::error_code ignored;
        auto const name = entry->path().filename().string();
        if (!name.starts_with('.') && fs::is_directory(entry->path(), ignored)) {
            volumes.push_back({name, entry->path(), VolumeKind::Removable});
        }
    }
    std::ranges::sort(volumes.begin() + 1, volumes.end(), {}, &Volume::name);
    return volumes;
}

std::optional<VolumeSpace> volumeSpace(fs::path const& path)
{
    auto const status = fileSystemStatus(path);
    if (!status) {
        return std::nullopt;
    }
    auto const blockSize = static_cast<std::uint64_t>(status->f_frsize);
    return VolumeSpace{.availableBytes = status->f_bavail * blockSize, .totalBytes = status->f_blocks * blockSize};
}

bool isOnReadOnlyVolume(fs::path const& path)
{
    auto const status = fileSystemStatus(path);
    return status && (status->f_flags & ST_RDONLY) != 0;
}

FileSystemKind fileSystemKind(fs::path const& path)
{
    struct statfs status = {};
    struct stat file = {};
    if (::statfs(path.c_str(), &status) != 0 || ::stat(path.c_str(), &file) != 0) {
        return FileSystemKind::Other;
    }
    return kindOf(status, file);
}

FileSystemKind fileSystemKind(FileDescriptor const& descriptor)
{
    struct statfs status = {};
    struct stat file = {};
    if (::fstatfs(descriptor.get(), &status) != 0 || ::fstat(descriptor.get(), &file) != 0) {
        return FileSystemKind::Other;
    }
    return kindOf(status, file);
}

bool keepsOwnersAndLinks(FileSystemKind kind)
{
    return kind != FileSystemKind::MsDos && kind != FileSystemKind::ExFat;
}

void overrideFileSystemKind(fs::path const& path, std::optional<FileSystemKind> kind)
{
    struct stat file = {};
    if (!kind || ::stat(path.c_str(), &file) != 0) {
        kindOverride.set(std::nullopt);
        return;
    }
    kindOverride.set(KindOfDevice{.device = file.st_dev, .kind = *kind});
}

} // namespace qv::platform
