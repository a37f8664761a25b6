#pragma once

#include <string>

/// Where the daemon is installed. Nothing is cached, so a new installation counts at once. Safe to call from any
/// thread.
namespace dravo::path {

/// Throws `dravo::Exception` when `HOME` is not set.
[[nodiscard]] std::string homeDir();

/// The file that the daemon's installer leaves for its clients.
[[nodiscard]] std::string daemonSettings();

/// The path in that file, unchecked and possibly empty. Throws `dravo::Exception`, or the JSON library's own
/// `std::exception` for a file that is not JSON.
[[nodiscard]] std::string daemonExecutable();

} // namespace dravo::path
