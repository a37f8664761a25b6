#pragma once

#include <string>
#include <string_view>

/// Conversion between POSIX paths and colon paths: a volume name, ":", folder levels each ended by ":", then a name.
///
/// The boot volume stands for "/"; any other volume is the folder of that name among the mounted volumes. A ":" in a
/// POSIX name is a "/" in its level and the other way round, so every name survives both ways. The conversions are
/// purely textual: nothing needs to exist.
namespace qv::filesystem {

/// True for a text that contains ":" and begins with neither "/" nor ":".
[[nodiscard]] bool is_hfs_path(std::string_view text);

/// The POSIX form of a colon path; it ends in "/" exactly when the colon path ends in ":". Empty levels are dropped.
/// Gives the empty text for a text that is no colon path or has a level that is not valid.
[[nodiscard]] std::string hfs_to_posix_path(std::string_view hfsPath);

/// The colon form of a POSIX path, made absolute and with "." and ".." resolved; it ends in ":" exactly when the path
/// ends in "/" or is the root. Gives the empty text for an empty path.
[[nodiscard]] std::string posix_to_hfs_path(std::string_view posixPath);

/// False for a level or name that would not stay one step of a POSIX path: empty, ".", "..", or holding a NUL.
[[nodiscard]] bool is_valid_hfs_level(std::string_view level);

} // namespace qv::filesystem
