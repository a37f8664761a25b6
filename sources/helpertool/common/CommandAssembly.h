#pragma once

#include "helpertool/common/Common.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The shell command lines that the helper tool runs. An empty line means that the request gives no command: a path is
// missing, or the preference domain would lead out of the preferences folder. May run on any thread.
//
// "installer", "defaults" and the preference file are named by their real paths under the root; "tar" and "pkgutil"
// are found on the search path. tar is run without a shell, from the words that `extractArchiveArguments` gives.
namespace qv::cloud::helper {

/// The text as one double-quoted word in which the shell expands nothing.
[[nodiscard]] std::string quote(std::string_view text);

[[nodiscard]] std::string assembleInstallerCommand(RunInstallerRequest const& request);

template <typename Value>
[[nodiscard]] std::string assembleDefaultsWriteCommand(DefaultsWriteRequest<Value> const& request);
[[nodiscard]] std::string assembleDefaultsReadCommand(DefaultsReadRequest const& request);
[[nodiscard]] std::string assembleDefaultsDeleteCommand(DefaultsDeleteRequest const& request);

/// The program that extracts archives.
inline constexpr char archiveTool[] = "tar";

/// The program that expands flat packages.
inline constexpr char packageTool[] = "pkgutil";

/// The first of the option words that is not one that the installer sends: "--strip-components" followed by a number
/// of at most 128. Each option is split at its blanks first. Nothing when every word is one of those.
[[nodiscard]] std::optional<std::string> refusedArchiveOption(std::vector<std::string> const& options);

/// The arguments of tar, each one word: the source, then each option split at its blanks, then the options that keep
/// it from giving the files other owners or modes than its own. The request's destination is not among them: tar
/// works in the current folder. Empty without a source, or with an option word that `refusedArchiveOption` refuses.
[[nodiscard]] std::vector<std::string> extractArchiveArguments(ExtractArchiveRequest const& request);

/// The word as a shell would need it, for the log: one that holds anything but letters, digits and "-_./=,:+" is
/// quoted.
[[nodiscard]] std::string shellWord(std::string const& word);

/// The program and its words as a shell would need them, for the log.
[[nodiscard]] std::string commandLineOf(std::string_view program, std::vector<std::string> const& arguments);

} // namespace qv::cloud::helper
