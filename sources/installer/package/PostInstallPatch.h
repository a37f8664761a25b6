#pragma once

#include "installer/package/ScopedPath.h"

namespace qv::installer::util::detail {

/// The package to install, and the folder that has to exist until that is done.
struct PatchedPackage
{
    boost::filesystem::path package;
    ScopedPath workFolder{};
};

/// Rebuilds the package, and the others in its folder, with every post-install script that mentions the hardware agent
/// replaced by one that does nothing. When one of them has no such script, the result is the package as it was.
/// Blocks, and throws `Exception`.
[[nodiscard]] PatchedPackage patchPostInstallHardwareAgentScript(boost::filesystem::path const& package);

/// A name for a work folder in the temporary folder. The folder is not made.
[[nodiscard]] boost::filesystem::path newWorkFolderPath();

} // namespace qv::installer::util::detail
