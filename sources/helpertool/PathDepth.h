#pragma once

#include <cstddef>
#include <string_view>

namespace qv::cloud::helper {

/// A library's deepest files lie a dozen or so folders below its top, and its top a handful below the root. Neither a
/// path that a request names nor a folder of an archive lies deeper than this: each level of a walk costs a step at
/// least, and some walks hold a few descriptors and a stack frame for each.
inline constexpr std::size_t deepestFolder = 128;

/// Whether `path` holds more than `deepestFolder` names, empty ones and "." left aside. Logs the path, shortened.
[[nodiscard]] bool liesTooDeep(std::string_view path);

} // namespace qv::cloud::helper
