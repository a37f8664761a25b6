#include "client/productstate/media/InstallMedium.h"

#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"
#include "client/common/SystemQueries.h"
#include "client/productlibrary/IEasyPAL.h"

#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qv::cloud::client {
namespace {

constexpr auto osx1015ArticleUrl = "https://support.velmora.example/articles/macos-10-15-changes";

/// Empty when the library has none.
QString productName(IEasyPAL const& pal, commons::UPID const& upid)
{
    std::string name;
    return pal.getProductName(upid, name) == QV::PA::ERROR_NO_ERROR ? QString::fromStdString(name) : QString();
}

bool isContent(IEasyPAL const& pal, commons::UPID const& upid)
{
    QV::PA::eProductType type{};
    return pal.getProductType(upid, type) == QV::PA::ERROR_NO_ERROR && type == QV::PA::eProductTypeContent;
}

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

/// Nothing for a path that leads off the volume, by its text or through a link: the file is going to be run with
/// administrator rights.
std::optional<QString> resolveOnVolume(QString const& volumePath, boost::filesystem::path const& path)
{
    auto const relative = std::filesystem::path(path.native()).lexically_normal();
    auto const climbsOut = !relative.empty() && *relative.begin() == "..";
    // The system would read such a path only up to the NUL, which is not what has been checked.
    auto const holdsNul = path.native().find('\0') != std::string::npos;
    if (relative.is_absolute() || climbsOut || holdsNul) {
        qCWarning(lcVolumeMonitor) << "Skipping an artifact outside the medium:" << toQString(path);
        return std::nullopt;
    }

    auto const file = toBoostFilesystemPath(volumePath) / relative.native();
    std::error_code error;
    auto const realVolume = realPath(toBoostFilesystemPath(volumePath).native(), error);
    auto const realFile = realVolume ? realPath(file.native(), error) : std::nullopt;
    if (!realFile) {
        qCWarning(lcVolumeMonitor) << "Skipping an artifact that cannot be followed:" << toQString(path)
                                   << QString::fromStdString(error.message());
        return std::nullopt;
    }
    if (!liesWithin(*realFile, *realVolume)) {
        qCWarning(lcVolumeMonitor) << "Skipping an artifact that a link leads off the medium:" << toQString(path)
                                   << "is" << QString::fromStdString(realFile->native());
        return std::nullopt;
    }
    return toQString(file);
}

} // namespace

std::optional<InstallMedium> InstallMedium::recognise(MediaDescriptorInfo const& info, IEasyPAL const& pal)
{
    auto name = productName(pal, info.descriptor.bundleUpid);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return InstallMedium(info, pal, std::move(name));
}

InstallMedium::InstallMedium(MediaDescriptorInfo info, IEasyPAL const& pal, QString name)
    : m_info(std::move(info))
    , m_pal(pal)
    , m_name(std::move(name))
    , m_needsHddWorkaround(upidInOsx1015HddWorkaroundWhitelist(m_info.descriptor.bundleUpid))
{
}

bool InstallMedium::offersOnlyContent() const
{
    return m_needsHddWorkaround && isOnly64BitSupportingOSX();
}

ProductDownloadBatch InstallMedium::downloads(QSet<commons::UPID> const& installed) const
{
    auto const onlyContent = offersOnlyContent();
    ProductDownloadBatch batch;
    for (auto const& artifact : m_info.descriptor.artifacts) {
        if (installed.contains(artifact.upid) || (onlyContent && !isContent(m_pal, artifact.upid))) {
            continue;
        }

        if (auto const file = resolveOnVolume(m_info.volumePath, artifact.path)) {
            batch.insert({artifact.upid, {}}, toDownload(artifact, *file));
        }
    }
    return batch;
}

ProductDownload InstallMedium::toDownload(MediaDescriptor::Artifact const& artifact, QString const& file) const
{
    auto const isPlayer = m_pal.playersInBundle(m_info.descriptor.bundleUpid).contains(artifact.upid);
    auto const name = productName(m_pal, artifact.upid);
    ProductDownload download(commons::DownloadID{artifact.upid.bytes}, artifact.upid,
                             isPlayer ? ProductDownload::Player : ProductDownload::FullProduct,
                             name.isEmpty() ? toQString(artifact.upid) : name, artifact.version, {}, {},
                             ProductDownload::Complete);
    download.setHasLocalInstallMedia(true);
    download.setInstallMediumPath(m_info.volumePath);
    download.setInstallMediumName(m_name);
    download.setOsx1015HddWorkaround(m_needsHddWorkaround);
    download.setActualPathToDownloadedFile(file);

    auto const size = QFileInfo(file).size();
    auto const bytes = static_cast<std::uint64_t>(size);
    QVector<ProductDownloadInfo::File> files;
    files.append({.targetFile = file.toStdString(), .size = bytes, .url = file.toStdString()});
    download.setFiles(files);
    download.setFileSize(size);
    download.setRemainingBytes(bytes);
    return download;
}

LogMessage InstallMedium::detectionMessage() const
{
    auto const title = tr("%1 hard drive detected").arg(m_name);
    if (!offersOnlyContent()) {
        auto const text = tr("Your %1 hard drive was detected. We will now install your products from it and get the "
                             "latest updates from the Internet. Please do not remove your hard drive during the "
                             "installation process.");
        return {LogMessage::Severity::Information, title, text.arg(m_name.toHtmlEscaped()), Qt::RichText};
    }

    auto const link =
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QLatin1String(osx1015ArticleUrl), tr("Read more about the recent changes in macOS 10.15."));
    auto const text = tr("Your %1 hard drive was detected. We will only install up-to-date content products from the "
                         "hard drive, applications and plugins will be downloaded from the internet. %2 Please do not "
                         "remove your hard drive during the installation process.");
    return {LogMessage::Severity::Notice, title, text.arg(m_name.toHtmlEscaped(), link), Qt::RichText};
}

LogMessage InstallMedium::removalMessage() const
{
    auto const text = tr("Your %1 hard drive was removed. You can reinsert your hard drive at any time to continue "
                         "installing products. ");
    return {LogMessage::Severity::Information, tr("%1 hard drive removed").arg(m_name),
            text.arg(m_name.toHtmlEscaped()), Qt::RichText};
}

} // namespace qv::cloud::client
