#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>

namespace QV::GP {

/// One mounted volume.
struct VolumeInfo
{
    enum eKind
    {
        eKindUnknown = 0,
        eKindFixed = 1,
        eKindRemovable = 2,
        eKindNetwork = 16,
        eKindOptical = 32,
        eKindHome = 64,
    };

    std::string name;
    boost::filesystem::path mountPoint; ///< Identifies the volume.
    eKind kind = eKindUnknown;

    /// In kibibytes; 0 when it cannot be read.
    [[nodiscard]] std::uint64_t getFreeSpace() const;

    /// In kibibytes; 0 when it cannot be read, and for the home kind.
    [[nodiscard]] std::uint64_t getTotalSpace() const;
};

/// The mounted volumes, the boot volume first. Safe to call from any thread.
class VolumeManager final
{
public:
    VolumeManager() = delete;

    /// Lists the volumes anew; the indices of `getVolumeInfo` refer to the latest list.
    [[nodiscard]] static unsigned getNumVolumes();

    /// False, with `info` untouched, for an index at or beyond the count.
    [[nodiscard]] static bool getVolumeInfo(unsigned index, VolumeInfo& info);
};

} // namespace QV::GP
