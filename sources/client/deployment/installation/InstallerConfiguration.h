#pragma once

#include "installer/Configuration.h"

#include <boost/filesystem/path.hpp>

namespace qv::cloud::client {

class Configuration;
class IEasyPAL;
struct InstallableArtifact;

/// What the installer needs for this job, apart from a progress callback. For a full product or a player it first
/// resets the configured folders that no longer exist. Safe to call from any thread.
/// @throws std::runtime_error when the product library fails, or the job is of no type that an installer handles.
[[nodiscard]] installer::Configuration createInstallerConfig(InstallableArtifact const& artifact, IEasyPAL const& pal,
                                                             Configuration& settings,
                                                             boost::filesystem::path const& temporaryFolder);

} // namespace qv::cloud::client
