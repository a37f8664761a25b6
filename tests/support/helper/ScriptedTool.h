#pragma once

#include <string_view>

namespace qv::test {

/// Puts a shell script in the place of a system tool of the current root, such as "/usr/sbin/installer", to provoke
/// what the real one will not do on demand. Run by the helper, the script starts in the root.
void installScriptedTool(std::string_view fixedPath, std::string_view script);

} // namespace qv::test
