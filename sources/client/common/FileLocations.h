#pragma once

#include <QDir>
#include <QUrl>

#include <boost/filesystem/path.hpp>

#include <optional>

// The folders that the application works in. Safe to call from any thread.
namespace qv::cloud::client {

class Configuration;

/// What the download folder rule says of a folder. Whoever else may write in the download folder could put a link
/// there under the name of the file to come and have it written elsewhere, or replace the checked file before it is
/// installed; so only a folder that nobody but the user and root may write in will do, reached by a path on which
/// nobody else may put another folder in its place. On a volume that keeps no owners, such as a FAT or exFAT drive,
/// there are no links, and what is downloaded where others may change it is checked again in a copy of our own: such
/// a folder is taken when the way to its volume is sound.
struct DownloadFolderVerdict
{
    /// Why downloads must not go to the folder, in words for the log; nothing when they may, and for a missing folder.
    std::optional<QString> reason;
    /// Whether others may change what is downloaded into the folder, since it lies on a volume that keeps no owners.
    bool othersMayChangeDownloads = false;
};

[[nodiscard]] DownloadFolderVerdict judgeDownloadFolder(QUrl const& folder);

/// Why downloads must not go to `folder`, as `judgeDownloadFolder` says.
[[nodiscard]] std::optional<QString> reasonToRefuseDownloadFolder(QUrl const& folder);

/// What the user is told when downloads do not go to `folder` for `reason`: what is wrong, and what to choose instead.
[[nodiscard]] QString downloadFolderRefusal(QUrl const& folder, QString const& reason);

/// What the user is told when downloads do not go to `folder` because it is not there, as on a drive taken away.
[[nodiscard]] QString missingDownloadFolderText(QUrl const& folder);

/// Each of these creates its folder when it is missing.
/// @{
QUrl standardDownloadLocation();
QUrl standardAppLocation();
QUrl standardContentLocation();
QUrl standardVstLocation();
/// @}

/// Resets every configured folder that does not exist to its standard value.
void verifyFileLocations(Configuration& configuration);

struct SystemTemporaryPath
{
    /// The platform's private temporary folder. Throws `std::runtime_error` when there is none: a shared folder in its
    /// place would let another user choose what our fixed names there stand for.
    static boost::filesystem::path path();
};

/// The application's bundle.
/// @throws std::runtime_error when the program does not lie in one.
QDir appRootDir();

} // namespace qv::cloud::client
