#pragma once

#include "helpertool/common/Common.h"

namespace qv::cloud::helper {

/// Runs the package installer with its output going to the request's pipe and its errors to the request's file. When it
/// returns, everything that the installer wrote is in those two and the pipe's name is gone.
///
/// The whole process's standard streams are redirected meanwhile, so nothing else may run.
[[nodiscard]] RunInstallerResponse installHandler(RunInstallerRequest const& request);

} // namespace qv::cloud::helper
