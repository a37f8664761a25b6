#include "client/productstate/downloads/PALDownloadCheck.h"

#include "client/cloud/api/HalvexApi.h"
#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"
#include "client/productlibrary/IEasyPAL.h"
#include "client/productstate/owned/OwnedProductsModel.h"

namespace qv::cloud::client {

using commons::UPID;
using commons::VersionNumber;
using QV::PA::ERROR_NO_ERROR;
using QV::PA::HUpdateInfo;

namespace {

using File = ProductDownloadInfo::File;

sdk::ArtifactType toArtifactType(ProductDownload::eType type)
{
    return type == ProductDownload::Update ? sdk::ArtifactType::Updates : sdk::ArtifactType::FullProducts;
}

QV::PA::eDownloadType toLibraryType(ProductDownload::eType type)
{
    switch (type) {
    case ProductDownload::FullProduct:
        return QV::PA::eDownloadTypeNewProduct;
    case ProductDownload::Update:
        return QV::PA::eDownloadTypeUpdate;
    case ProductDownload::Player:
        return QV::PA::eDownloadTypePlayer;
    default:
        return QV::PA::eDownloadTypeAll;
    }
}

File::TargetDir toTargetDir(QV::PA::eDownloadTargetDir targetDir)
{
    switch (targetDir) {
    case QV::PA::eDownloadTargetDirInstall:
        return File::TargetDir::InstallDir;
    case QV::PA::eDownloadTargetDirCommonFiles:
        return File::TargetDir::CommonFiles;
    case QV::PA::eDownloadTargetDirCommonFilesProduct:
        return File::TargetDir::CommonFilesProduct;
    default:
        return File::TargetDir::DownloadDir;
    }
}

File::Type toFileType(QV::PA::eDownloadFileType type)
{
    switch (type) {
    case QV::PA::eDownloadFileTypeInstaller:
        return File::Type::Installer;
    case QV::PA::eDownloadFileTypeZip:
        return File::Type::Zip;
    case QV::PA::eDownloadFileTypeIso:
        return File::Type::Iso;
    default:
        return File::Type::Unknown;
    }
}

void keepOwned(std::vector<HUpdateInfo>& records, QSet<UPID> const& owned)
{
    std::erase_if(records, [&](HUpdateInfo const& record) {
        UPID upid;
        return record.getUPID(upid) != ERROR_NO_ERROR || !owned.contains(upid);
    });
}

/// The record's download, as yet without its files.
std::optional<ProductDownload> readMetadata(HUpdateInfo const& record, ProductDownload::eType type)
{
    UPID upid;
    commons::DownloadID id;
    std::string title;
    std::string info;
    std::string releaseDate;
    VersionNumber version;
    std::vector<std::string> fileNames;

    auto error = ERROR_NO_ERROR;
    auto const read = [&](auto getter, auto& value) {
        if (error == ERROR_NO_ERROR) {
            error = (record.*getter)(value);
        }
    };
    read(&HUpdateInfo::getUPID, upid);
    read(&HUpdateInfo::getID, id);
    read(&HUpdateInfo::getTitle, title);
    read(&HUpdateInfo::getInfo, info);
    read(&HUpdateInfo::getReleaseDate, releaseDate);
    read(&HUpdateInfo::getVersion, version);
    read(&HUpdateInfo::getFiles, fileNames);

    if (error != ERROR_NO_ERROR) {
        qCDebug(lcDownloadCheck) << "Error retrieving download metadata from PAL" << toQString(upid) << toQString(id)
                                 << error;
        return std::nullopt;
    }
    return ProductDownload(id, upid, type, QString::fromStdString(title), version, QString::fromStdString(releaseDate),
                           QString::fromStdString(info), ProductDownload::Idle);
}

/// Gives the download the record's files, and the size of the last of them.
[[nodiscard]] bool readFiles(HUpdateInfo const& record, ProductDownload& download)
{
    std::vector<QV::PA::DownloadFileSetInfo> fileSets;
    if (auto const error = record.getFileSetInfos(fileSets); error != ERROR_NO_ERROR) {
        qCDebug(lcDownloadCheck) << "Error retrieving file set infos from PAL" << toQString(download.upid())
                                 << toQString(download.downloadId()) << error;
        return false;
    }

    ProductDownload::Files files;
    for (auto const& set : fileSets) {
        files.append({set.targetFile, toTargetDir(set.targetDir), set.size, toFileType(set.type), set.url});
        download.setFileSize(static_cast<std::int64_t>(set.size));
        download.setRemainingBytes(set.size);
    }
    download.setFiles(files);
    return true;
}

std::optional<ProductDownload> readDownload(HUpdateInfo const& record, ProductDownload::eType type)
{
    auto download = readMetadata(record, type);
    if (!download) {
        return std::nullopt;
    }

    qCDebug(lcDownloadCheck) << "  Deployable product" << toQString(*download);
    return readFiles(record, *download) ? download : std::nullopt;
}

} // namespace

PALDownloadCheck::PALDownloadCheck(IEasyPAL& pal, HalvexApi& api, ProductDownload::eType type,
                                   OwnedProductsModel& ownedProducts)
    : m_pal(pal)
    , m_api(api)
    , m_type(type)
    , m_ownedProducts(ownedProducts)
{
}

std::vector<QV::PA::ProductWithVersion> PALDownloadCheck::productsWithVersion() const
{
    std::scoped_lock const lock(m_mutex);
    return m_productsWithVersion;
}

void PALDownloadCheck::setProductsWithVersion(std::vector<QV::PA::ProductWithVersion> products)
{
    std::scoped_lock const lock(m_mutex);
    m_productsWithVersion = std::move(products);
}

void PALDownloadCheck::refresh()
{
    if (!m_enabled || m_refreshing.exchange(true)) {
        return;
    }

    Q_EMIT refreshingChanged(true);
    m_status = Status::None;
    m_api.implementation().startProductDownloadInformationBulkRetrievalJson(toArtifactType(m_type));
}

void PALDownloadCheck::productMetadataBulkRetrievalFinished(sdk::ArtifactType artifactType, std::string const& json)
{
    if (artifactType != toArtifactType(m_type)) {
        return;
    }

    // After a bad reply the library still holds what earlier ones told it, so the run goes on.
    bool const parsed = m_pal.parseAndAddDownloadMetadata(json) == ERROR_NO_ERROR;
    if (!parsed) {
        qCDebug(lcDownloadCheck) << "Could not parse JSON:" << QString::fromStdString(json);
    }

    auto const findings = retrieveDownloads();
    if (!findings.downloads.isEmpty()) {
        Q_EMIT availableDownloads(findings.downloads, m_type);
    }
    finish(parsed && !findings.hasError ? Status::Success : Status::Failure);
}

void PALDownloadCheck::productMetadataBulkRetrievalFailed(sdk::ArtifactType artifactType)
{
    if (artifactType == toArtifactType(m_type)) {
        finish(Status::Failure);
    }
}

PALDownloadCheck::Findings PALDownloadCheck::retrieveDownloads() const
{
    auto const products = productsWithVersion();
    std::vector<HUpdateInfo> records;
    auto const error = products.empty() ? m_pal.getAvailableDownloads(toLibraryType(m_type), records)
                                        : m_pal.getAvailableDownloads(toLibraryType(m_type), products, records);
    if (error != ERROR_NO_ERROR) {
        return {{}, true};
    }

    keepOwned(records, m_ownedProducts.ownedActualProducts());
    qCDebug(lcDownloadCheck).noquote() << "Received" << records.size() << "deployable" << toQString(m_type) + u's';

    // A product that was asked about and gets no download keeps its empty entry, which says that there is none.
    Findings findings;
    std::unordered_map<UPID, VersionNumber> baseVersions;
    for (auto const& [upid, version] : products) {
        findings.downloads.insert({upid, version}, std::nullopt);
        baseVersions.try_emplace(upid, version);
    }

    for (auto const& record : records) {
        auto download = readDownload(record, m_type);
        if (!download) {
            findings.hasError = true;
        } else if (!download->files().isEmpty()) {
            download->setBaseVersion(baseVersions[download->upid()]);
            findings.downloads.insert({download->upid(), download->baseVersion()}, download);
        }
    }
    return findings;
}

void PALDownloadCheck::finish(Status status)
{
    qCDebug(lcDownloadCheck) << "PALDownloadCheck finished" << static_cast<int>(m_type)
                             << (status == Status::Failure ? "failure" : "success");
    if (m_refreshing.exchange(false)) {
        Q_EMIT refreshingChanged(false);
    }
    m_status = status;
    Q_EMIT finished(status);
}

} // namespace qv::cloud::client

#include "moc_PALDownloadCheck.cpp"
