/*
 * Turns the descriptor of a mounted medium into downloads that are already complete, and words the
 * messages about the medium's arrival and removal. A caller starts with recognise, since the
 * constructor is private and an object exists only once the product library has named the bundle.
 * The listed artifacts are then filtered, their paths checked against the volume, and what is left
 * is filled in as finished downloads. One test for content-only media steers both that filter and
 * the detection message, so the two agree.
 */
#include "client/productstate/media/InstallMedium.h"

#include "client/common/Conversions.h"
#include "client/common/RichText.h"
#include "client/common/SystemQueries.h"
#include "client/productlibrary/IEasyPAL.h"
#include "client/productstate/media/MediumFiles.h"

#include <QFileInfo>

namespace qv::cloud::client {
namespace {

constexpr auto osx1015ArticleUrl = "https://support.velmora.example/articles/macos-10-15-changes";

/// Empty when the library has none.
QString productName(IEasyPAL const& pal, commons::UPID const& upid)
{
    std::string name;
    return pal.getProductName(upid, name) == QV::PA::ERROR_NO_ERROR ? QString::fromStdString(name) : QString();
}

// False also when the library cannot tell the type, so a content-only medium leaves such a product
// out.
bool isContent(IEasyPAL const& pal, commons::UPID const& upid)
{
    QV::PA::eProductType type{};
    return pal.getProductType(upid, type) == QV::PA::ERROR_NO_ERROR && type == QV::PA::eProductTypeContent;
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

// The workaround flag reads m_info and not the parameter, which has been moved from by then, so
// m_info must stay declared before it. The library is held by reference and has to outlive this
// object.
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
        // If A is installed, B is content and C is a plug-in, a content-only medium goes on with B
        // alone, any other with B and C.
        if (installed.contains(artifact.upid) || (onlyContent && !isContent(m_pal, artifact.upid))) {
            continue;
        }

        // A path that fails the check costs only its own artifact; the loop goes on with the rest.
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
    // A product that the library cannot name is still offered, with the text of its UPID as its
    // name.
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
    // The file is its own source: the target and the URL are both its path on the medium.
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
        return {LogMessage::Severity::Information, title, text.arg(escapedForRichText(m_name)), Qt::RichText};
    }

    auto const link =
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(QLatin1String(osx1015ArticleUrl), tr("Read more about the recent changes in macOS 10.15."));
    auto const text = tr("Your %1 hard drive was detected. We will only install up-to-date content products from the "
                         "hard drive, applications and plugins will be downloaded from the internet. %2 Please do not "
                         "remove your hard drive during the installation process.");
    // Both values go in with one call, which replaces %1 and %2 in a single pass. With two chained
    // calls, a "%2" inside the name would be taken for the link's place.
    return {LogMessage::Severity::Notice, title, text.arg(escapedForRichText(m_name), link), Qt::RichText};
}

LogMessage InstallMedium::removalMessage() const
{
    auto const text = tr("Your %1 hard drive was removed. You can reinsert your hard drive at any time to continue "
                         "installing products. ");
    return {LogMessage::Severity::Information, tr("%1 hard drive removed").arg(m_name),
            text.arg(escapedForRichText(m_name)), Qt::RichText};
}

} // namespace qv::cloud::client
