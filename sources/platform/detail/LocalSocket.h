#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

// Non-blocking Unix stream sockets at paths of any length. The results are invalid on failure.
namespace qv::platform::detail {

/// Replaces whatever is at `path`. Only our own user can connect.
[[nodiscard]] FileDescriptor listenAt(boost::filesystem::path const& path);

[[nodiscard]] FileDescriptor connectTo(boost::filesystem::path const& path);

} // namespace qv::platform::detail
