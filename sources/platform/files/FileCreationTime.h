#pragma once

#include <boost/filesystem/path.hpp>

#include <chrono>
#include <optional>

namespace qv::platform {

/// When the file or folder was created; nothing where the file system does not record that.
[[nodiscard]] std::optional<std::chrono::system_clock::time_point>
fileCreationTime(boost::filesystem::path const& path);

} // namespace qv::platform
