#pragma once

#include "helpertool/common/Common.h"

// The requests that the helper carries out on the file system itself. Each failure goes to the system log.
namespace qv::cloud::helper {

[[nodiscard]] SimpleResponse mkdirHandler(CreateDirRequest const& request);
[[nodiscard]] SimpleResponse removeHandler(RemoveRequest const& request);
[[nodiscard]] SimpleResponse copyFileHandler(CopyFileRequest const& request);

/// Deletes the job file and the executable. The process goes on serving the connections that it has.
[[nodiscard]] SimpleResponse selfUninstallHandler();

} // namespace qv::cloud::helper
