#pragma once

#include <boost/filesystem/path.hpp>

namespace QV::GP {

enum class FilesystemType
{
    Unknown = 0,
    APFS = 1,
    ExFAT = 2,
    HFS = 3,
    NTFS = 4,
    SMB = 5,
    UDF = 6,
    MSDOS = 7,
};

/// The kind of the volume that holds the path; `Unknown` for any other kind and when the query fails.
[[nodiscard]] FilesystemType filesystemType(boost::filesystem::path const& path);

} // namespace QV::GP
