#pragma once

#include "helpertool/common/Common.h"

#include <string>
#include <string_view>

// The shell command lines that the helper tool runs. An empty line means that the request gives no command: a path is
// missing, or the preference domain would lead out of the preferences folder. May run on any thread.
//
// "installer", "defaults" and the preference file are named by their real paths under the root; "tar" and "pkgutil"
// are found on the search path.
namespace qv::cloud::helper {

/// The text as one double-quoted word in which the shell expands nothing.
[[nodiscard]] std::string quote(std::string_view text);

[[nodiscard]] std::string assembleInstallerCommand(RunInstallerRequest const& request);

template <typename Value>
[[nodiscard]] std::string assembleDefaultsWriteCommand(DefaultsWriteRequest<Value> const& request);
[[nodiscard]] std::string assembleDefaultsReadCommand(DefaultsReadRequest const& request);
[[nodiscard]] std::string assembleDefaultsDeleteCommand(DefaultsDeleteRequest const& request);

[[nodiscard]] std::string assembleExtractArchiveCommand(ExtractArchiveRequest const& request);
[[nodiscard]] std::string assembleExpandPackageCommand(ExpandPackageRequest const& request);

} // namespace qv::cloud::helper
