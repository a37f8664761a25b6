#pragma once

#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"

#include <boost/filesystem/path.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::cloud::client {

/// What an install medium says about itself: the bundle that it carries and the installers on it.
struct MediaDescriptor
{
    struct Artifact
    {
        commons::UPID upid;
        commons::VersionNumber version;
        /// As the file spells it. Meant to be relative to the volume's root, but whoever uses it has to check that.
        boost::filesystem::path path;
    };

    commons::UPID bundleUpid;
    commons::VersionNumber bundleVersion;
    std::vector<Artifact> artifacts;
};

/// The descriptor's file in the root folder of a medium.
inline constexpr std::string_view kMediaDescriptorFileName = "medium.pmd";

inline constexpr std::array<std::uint8_t, 8> kMagicNumber{0x89, 'P', 'M', 'D', 0x0D, 0x0A, 0x1A, 0x0A};

/// Far above any real descriptor, which lists a few hundred installers in some hundred bytes each, and small enough
/// that a medium cannot make us hold gigabytes by naming a huge or sparse file.
inline constexpr std::uint64_t kMaximumMediaDescriptorSize = std::uint64_t{16} << 20U;

/// The whole file; nothing if it cannot be opened or is no regular file.
/// @throws std::invalid_argument if it does not exist or is larger than `kMaximumMediaDescriptorSize`,
/// boost::filesystem::filesystem_error if its existence cannot be told.
[[nodiscard]] std::vector<std::uint8_t> readFile(boost::filesystem::path const& path);

/// Parses a descriptor file. Its little-endian header holds the magic number (8 bytes), the format version (1), a
/// reserved byte, the payload's length (4) and the payload's offset (2); the payload is a `Medium` message.
/// @throws std::invalid_argument for a damaged file, a plain std::exception when it names no bundle.
[[nodiscard]] MediaDescriptor toMediaDescriptor(std::vector<std::uint8_t> const& bytes);

/// Several lines for the log.
[[nodiscard]] std::string toString(MediaDescriptor const& descriptor);

} // namespace qv::cloud::client
