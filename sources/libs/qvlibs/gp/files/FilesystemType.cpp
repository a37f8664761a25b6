/*
 * Asks the platform layer what kind of volume holds a path and translates the answer into this
 * library's own enumeration through a constant table of pairs.
 */
#include "libs/qvlibs/gp/files/FilesystemType.h"

#include "platform/Volumes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace QV::GP {
namespace {

using qv::platform::FileSystemKind;
using tMapping = std::pair<FileSystemKind, FilesystemType>;

constexpr std::array collTypes{
    tMapping{FileSystemKind::Apfs, FilesystemType::APFS},   tMapping{FileSystemKind::ExFat, FilesystemType::ExFAT},
    tMapping{FileSystemKind::Hfs, FilesystemType::HFS},     tMapping{FileSystemKind::Ntfs, FilesystemType::NTFS},
    tMapping{FileSystemKind::Smb, FilesystemType::SMB},     tMapping{FileSystemKind::Udf, FilesystemType::UDF},
    tMapping{FileSystemKind::MsDos, FilesystemType::MSDOS},
};

} // namespace

FilesystemType filesystemType(boost::filesystem::path const& path)
{
    // Compares the first member of each pair; a kind without a row runs to the end and becomes
    // `Unknown`, so a newly supported kind needs a row above.
    auto const found = std::ranges::find(collTypes, qv::platform::fileSystemKind(path), &tMapping::first);
    return found != collTypes.end() ? found->second : FilesystemType::Unknown;
}

} // namespace QV::GP
