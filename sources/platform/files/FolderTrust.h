#pragma once

#include "platform/files/Trust.h"

#include <boost/filesystem/path.hpp>

#include <optional>

namespace qv::platform {

/// The trust rule's verdict on the folder at `path`, examined on the open folder. The path is followed as the kernel
/// follows it: whoever names the folder chose it, and may have moved it elsewhere through a link. Nothing when it is no
/// folder or cannot be opened, with the reason in `errno`. Safe to call from any thread.
[[nodiscard]] std::optional<Trust> trustOfFolder(boost::filesystem::path const& path);

} // namespace qv::platform
