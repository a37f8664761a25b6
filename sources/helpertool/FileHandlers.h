#pragma once

#include "helpertool/common/Common.h"

// The requests that the helper carries out on the file system itself. Each failure goes to the system log.
//
// The folder that a request names is reached by its path, so it may lie behind a link, as a content location moved to
// another volume does: for "mkdir" the folder itself, or the nearest one above it that
// exists, for "copy-file" and "remove" the one that holds the last name, and for "copy-file" the one that holds its
// source too. Only a link of our own user or of root is followed on the way there, and only a folder of theirs is
// entered: a link that a neighbour planted in a shared folder fails the request, and so does a folder of theirs. The
// source itself, the last name of its path, is opened without following any link.
// Below it, where others may have had their say, every name is reached through the open folder and no link is
// followed: a link is removed as a link, a file or link in the way of a copy is replaced rather than written through,
// and a link where a folder is needed is a failure.
namespace qv::cloud::helper {

[[nodiscard]] SimpleResponse mkdirHandler(CreateDirRequest const& request);
/// A path whose last name is "." or ".." fails, as it does for rm: it names no entry, and read as its folders it would
/// be the folder that holds another, or one above that.
[[nodiscard]] SimpleResponse removeHandler(RemoveRequest const& request);
[[nodiscard]] SimpleResponse copyFileHandler(CopyFileRequest const& request);

/// Deletes the job file and the executable. The process goes on serving the connections that it has.
[[nodiscard]] SimpleResponse selfUninstallHandler();

} // namespace qv::cloud::helper
