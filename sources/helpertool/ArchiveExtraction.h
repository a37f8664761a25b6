#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

namespace qv::cloud::helper {

/// Runs tar with `arguments` on the plain file `archive`, which it reads from its standard input, and lets only plain
/// files and folders out of what it extracts into `destination`, no more than a fixed number of folders deep: they
/// belong to us and keep no set-user, set-group or sticky bit and no write access for others. A folder gets its mode
/// once its contents are in it, so a read-only one is filled too; one of ours that is there already keeps its own, and
/// is opened up only while it is filled, where it keeps us out, so the same archive extracts again. Whatever else the
/// archive holds (a link, a device, a pipe, a hard link to a file that is not in it) is left out and logged. An entry
/// that would land outside the destination, or be written through a link or into a folder of another user that is in
/// the way there, fails the extraction, though what was placed before it stays. So does a folder there, or the
/// destination itself, that others may write in, as `platform::mayFill` judges it: it is left as it is, and nothing
/// lands in it. The folders on the way to the destination keep their modes and owners, whatever becomes of the
/// extraction. One of root's, for a helper that is not root, fails the extraction where we may not write in it. So does
/// whatever tar fails at: among others a device, where we may not make one, as only the system's administrator may.
/// tar's exit status and what it says about its failure go to the system log.
///
/// tar works in a folder that only we may enter, inside the destination so that its files move into place without
/// being copied, and that folder is removed whatever happens; one that an extraction which was stopped left there is
/// removed before the next one begins. Links below the destination are never followed; the destination itself may be
/// one. The archive is reached as `platform::Folder::openFileAt` reaches a file: through no link or folder of another
/// user, and never through a link at the end. For a process with one thread, which serves one request at a time.
[[nodiscard]] bool extractArchive(boost::filesystem::path const& archive, boost::filesystem::path const& destination,
                                  std::vector<std::string> arguments);

/// Runs pkgutil to expand the flat package `package` into the new folder `expansion`, which pkgutil makes. It reads the
/// package from its standard input, reached as `extractArchive` reaches an archive, and makes the folder in the one
/// that holds it, which is reached as `platform::Folder::openToFill` reaches one, by working in it: neither path is
/// handed to pkgutil to follow as it likes. A failure, pkgutil's among them, goes to the system log.
[[nodiscard]] bool expandPackage(boost::filesystem::path const& package, boost::filesystem::path const& expansion);

} // namespace qv::cloud::helper
