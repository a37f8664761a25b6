#pragma once

#include <QString>

#include <boost/filesystem/path.hpp>

#include <optional>

namespace qv::cloud::client {

/// Where the files that an install medium offers may lie. An installer from a medium runs with administrator rights,
/// so a file counts as on the medium only when its real path, every link resolved, lies on the medium's volume. The
/// medium can change its links at any time: what was offered is checked again just before it is installed. Safe to
/// call from any thread.

/// The text that names the medium's file at `path`, relative to the volume's root. Nothing, and a log line, for a path
/// that leads off the volume, by its text or through a link, and for one that is not UTF-8 text: the descriptor
/// spells its paths in UTF-8, and a path that is handed on as text must name the file that has been checked.
[[nodiscard]] std::optional<QString> resolveOnVolume(QString const& volumePath, boost::filesystem::path const& path);

/// Nothing when `file`, as the installer will open it, lies on the volume at `volumePath`; otherwise why not.
[[nodiscard]] std::optional<QString> whyOffVolume(QString const& volumePath, QString const& file);

} // namespace qv::cloud::client
