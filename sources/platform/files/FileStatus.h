#pragma once

#include <boost/filesystem/path.hpp>

#include <chrono>
#include <cstdint>
#include <optional>

namespace qv::platform {

/// What the file system knows of one file, folder or link.
struct FileStatus
{
    using Time = std::chrono::system_clock::time_point;

    bool isFolder = false;
    bool writableByOwner = false;
    std::uint64_t size = 0;
    /// Nothing where the file system does not record it.
    std::optional<Time> created;
    Time modified;
    Time accessed;
};

/// Of what a link points to. Nothing on failure, with the reason in `errno`.
[[nodiscard]] std::optional<FileStatus> fileStatus(boost::filesystem::path const& path);

/// The same, but of a link itself.
[[nodiscard]] std::optional<FileStatus> linkStatus(boost::filesystem::path const& path);

} // namespace qv::platform
