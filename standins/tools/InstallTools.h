#pragma once

#include <boost/filesystem/path.hpp>

namespace standins::tools {

/// Gives a root its system tools: `installer`, the graphical Installer, `pkgutil`, `hdiutil`, `xattr` and `open` as
/// links to `program` (the target `standin_tool`), `defaults` as one to the program beside it, and `tar` as one to
/// bsdtar. Replaces earlier links. From a script: `standin_tool install-tools ROOT`.
///
/// The tools act on the root that `PORTAVO_ROOT` names when they run.
void installTools(boost::filesystem::path const& root, boost::filesystem::path const& program);

} // namespace standins::tools
