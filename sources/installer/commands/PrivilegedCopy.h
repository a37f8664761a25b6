#pragma once

#include "installer/commands/Shell.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string_view>

namespace qv::installer::util {

/// Stands between source and destination in the line of a copied file.
inline constexpr std::string_view k_copyArrow = " -> ";
/// Begins the line of a file or folder that could not be copied.
inline constexpr std::string_view k_copyFailurePrefix = "cp: ";

/// Counts the files, folders and links below `folder`, without entering links. Throws the file system's error.
[[nodiscard]] std::uint64_t numberOfEntries(boost::filesystem::path const& folder);

namespace detail {

/// Has the helper tool copy a file or a whole folder into `destination`, following the links of the source that lead to
/// something else inside it, and logs one line for each file. A link that leads out of the source, every link
/// resolved, or to a folder that holds it, is skipped with a line of its own. `destination` may be reached through a
/// link, but nothing below it: a link where one of the copied folders goes is a failure, and one where a file goes is
/// replaced. Blocks, and throws only what `log` throws.
void copyFileUsingPortavoHelper(boost::filesystem::path const& source, boost::filesystem::path const& destination,
                                LineCallback const& log);

} // namespace detail

} // namespace qv::installer::util
