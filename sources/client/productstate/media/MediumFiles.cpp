#include "client/productstate/media/MediumFiles.h"

#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qv::cloud::client {
namespace {

/// The path that the system will open for `path`: every link resolved, and the part that does not exist yet taken as
/// written. Nothing when a link leads nowhere, since its target may appear anywhere later, or when the path cannot be
/// followed at all; `error` then says why.
std::optional<std::filesystem::path> realPath(std::filesystem::path const& path, std::error_code& error)
{
    using std::filesystem::file_type;
    auto const notFound = std::make_error_code(std::errc::no_such_file_or_directory);

    auto existing = path;
    std::filesystem::path missing;
    while (true) {
        auto const real = std::filesystem::canonical(existing, error);
        if (!error) {
            return missing.empty() ? real : real / missing;
        }
        if (error != notFound) {
            return std::nullopt;
        }
        auto const type = std::filesystem::symlink_status(existing, error).type();
        if (error && error != notFound) {
            return std::nullopt;
        }
        // Something is there, yet it leads nowhere: a dangling link.
        if (type != file_type::not_found || !existing.has_relative_path()) {
            error = notFound;
            return std::nullopt;
        }
        missing = missing.empty() ? existing.filename() : existing.filename() / missing;
        existing = existing.parent_path();
    }
}

bool liesWithin(std::filesystem::path const& path, std::filesystem::path const& folder)
{
    auto const [firstDifferent, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return firstDifferent == folder.end();
}

/// Invalid UTF-8 would come back from the text as other bytes, and so as another path.
bool isUtf8(std::string const& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())).toUtf8().toStdString() == bytes;
}

} // namespace

std::optional<QString> resolveOnVolume(QString const& volumePath, boost::filesystem::path const& path)
{
    auto const& bytes = path.native();
    auto const relative = std::filesystem::path(bytes).lexically_normal();
    auto const climbsOut = !relative.empty() && *relative.begin() == "..";
    // The system would read such a path only up to the NUL, which is not what has been checked.
    auto const holdsNul = bytes.find('\0') != std::string::npos;
    if (relative.is_absolute() || climbsOut || holdsNul) {
        qCWarning(lcVolumeMonitor) << "Skipping an artifact outside the medium:" << toQString(path);
        return std::nullopt;
    }
    if (!isUtf8(bytes)) {
        qCWarning(lcVolumeMonitor) << "Skipping an artifact whose path is not UTF-8:"
                                   << QByteArray::fromStdString(bytes).toPercentEncoding("/");
        return std::nullopt;
    }

    auto const file = toQString(toBoostFilesystemPath(volumePath) / relative.native());
    if (auto const reason = whyOffVolume(volumePath, file)) {
        qCWarning(lcVolumeMonitor) << "Skipping an artifact off the medium:" << toQString(path) << *reason;
        return std::nullopt;
    }
    return file;
}

std::optional<QString> whyOffVolume(QString const& volumePath, QString const& file)
{
    std::error_code error;
    auto const realVolume = realPath(toBoostFilesystemPath(volumePath).native(), error);
    auto const realFile = realVolume ? realPath(toBoostFilesystemPath(file).native(), error) : std::nullopt;
    if (!realFile) {
        return QStringLiteral("cannot be followed: %1").arg(QString::fromStdString(error.message()));
    }
    if (!liesWithin(*realFile, *realVolume)) {
        return QStringLiteral("a link leads off the medium, to %1").arg(QString::fromStdString(realFile->native()));
    }
    return std::nullopt;
}

} // namespace qv::cloud::client
