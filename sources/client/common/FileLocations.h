#pragma once

#include <QDir>
#include <QUrl>

#include <boost/filesystem/path.hpp>

#include <optional>

// The folders that the application works in. Safe to call from any thread.
namespace qv::cloud::client {

class Configuration;

/// Why downloads must not go to `folder`, in words for the user, or nothing when they may. Whoever else may write in
/// the download folder could put a link there under the name of the file to come and have it written elsewhere, or
/// replace the checked file before it is installed; so only a folder that nobody but the user and root may write in
/// will do, reached by a path on which nobody else may put another folder in its place. Nothing for a folder that is
/// missing.
[[nodiscard]] std::optional<QString> reasonToRefuseDownloadFolder(QUrl const& folder);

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
