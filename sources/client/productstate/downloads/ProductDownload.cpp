#include "client/productstate/downloads/ProductDownload.h"

#include "client/common/Conversions.h"

#include <tuple>

namespace qv::cloud::client {

struct ProductDownloadData : QSharedData
{
    commons::DownloadID downloadId;
    commons::UPID upid;
    ProductDownload::eType type{};
    QString name;
    QString info;
    QString releaseDate;
    commons::VersionNumber version;
    commons::VersionNumber baseVersion;
    std::int64_t fileSize = 0;
    std::int64_t remainingSeconds = 0;
    std::uint64_t remainingBytes = 0;
    float progress = 0;
    ProductDownload::eState state = ProductDownload::Idle;
    ProductDownload::Files files;
    QString failureReason;
    QString actualPathToDownloadedFile;
    bool hasLocalInstallMedia = false;
    QString installMediumPath;
    QString installMediumName;
    bool osx1015HddWorkaround = false;

    auto comparedFields() const
    {
        return std::tie(downloadId, upid, type, name, info, releaseDate, version, baseVersion, fileSize,
                        remainingSeconds, remainingBytes, progress, state, files, failureReason,
                        actualPathToDownloadedFile, hasLocalInstallMedia, installMediumPath, installMediumName);
    }
};

ProductDownload::ProductDownload()
{
    // Every lookup that finds nothing carries an empty download, so they all share one record.
    static QSharedDataPointer<ProductDownloadData> const empty(new ProductDownloadData);
    m_data = empty;
}

ProductDownload::ProductDownload(commons::DownloadID const& downloadId, commons::UPID const& upid, eType type,
                                 QString const& name, commons::VersionNumber const& version, QString const& releaseDate,
                                 QString const& info, eState state)
    : m_data(new ProductDownloadData)
{
    m_data->downloadId = downloadId;
    m_data->upid = upid;
    m_data->type = type;
    m_data->name = name;
    m_data->version = version;
    m_data->releaseDate = releaseDate;
    m_data->info = info;
    m_data->state = state;
}

ProductDownload::ProductDownload(ProductDownload const& other) = default;
ProductDownload& ProductDownload::operator=(ProductDownload const& other) = default;
ProductDownload::~ProductDownload() = default;

commons::DownloadID ProductDownload::downloadId() const
{
    return m_data->downloadId;
}

commons::UPID ProductDownload::upid() const
{
    return m_data->upid;
}

ProductDownload::eType ProductDownload::type() const
{
    return m_data->type;
}

QString ProductDownload::name() const
{
    return m_data->name;
}

QString ProductDownload::displayName() const
{
    return type() == Player ? tr("%1 Player").arg(name()) : name();
}

QString ProductDownload::info() const
{
    return m_data->info;
}

QString ProductDownload::releaseDate() const
{
    return m_data->releaseDate;
}

commons::VersionNumber ProductDownload::version() const
{
    return m_data->version;
}

commons::VersionNumber ProductDownload::baseVersion() const
{
    return m_data->baseVersion;
}

std::int64_t ProductDownload::fileSize() const
{
    return m_data->fileSize;
}

std::int64_t ProductDownload::remainingSeconds() const
{
    return m_data->remainingSeconds;
}

std::uint64_t ProductDownload::remainingBytes() const
{
    return m_data->remainingBytes;
}

float ProductDownload::progress() const
{
    return m_data->progress;
}

ProductDownload::eState ProductDownload::state() const
{
    return m_data->state;
}

ProductDownload::Files ProductDownload::files() const
{
    return m_data->files;
}

QString ProductDownload::failureReason() const
{
    return m_data->failureReason;
}

QString ProductDownload::actualPathToDownloadedFile() const
{
    return m_data->actualPathToDownloadedFile;
}

bool ProductDownload::hasLocalInstallMedia() const
{
    return m_data->hasLocalInstallMedia;
}

QString ProductDownload::installMediumPath() const
{
    return m_data->installMediumPath;
}

QString ProductDownload::installMediumName() const
{
    return m_data->installMediumName;
}

bool ProductDownload::osx1015HddWorkaround() const
{
    return m_data->osx1015HddWorkaround;
}

void ProductDownload::setName(QString const& name)
{
    m_data->name = name;
}

void ProductDownload::setBaseVersion(commons::VersionNumber const& version)
{
    m_data->baseVersion = version;
}

void ProductDownload::setFileSize(std::int64_t bytes)
{
    m_data->fileSize = bytes;
}

void ProductDownload::setRemainingSeconds(std::int64_t seconds)
{
    m_data->remainingSeconds = seconds;
}

void ProductDownload::setRemainingBytes(std::uint64_t bytes)
{
    m_data->remainingBytes = bytes;
}

void ProductDownload::setProgress(float progress)
{
    m_data->progress = progress;
}

void ProductDownload::setState(eState state)
{
    m_data->state = state;
}

void ProductDownload::setFiles(Files const& files)
{
    m_data->files = files;
}

void ProductDownload::setFailureReason(QString const& reason)
{
    m_data->failureReason = reason;
}

void ProductDownload::setActualPathToDownloadedFile(QString const& path)
{
    m_data->actualPathToDownloadedFile = path;
}

void ProductDownload::setHasLocalInstallMedia(bool onMedium)
{
    m_data->hasLocalInstallMedia = onMedium;
}

void ProductDownload::setInstallMediumPath(QString const& path)
{
    m_data->installMediumPath = path;
}

void ProductDownload::setInstallMediumName(QString const& name)
{
    m_data->installMediumName = name;
}

void ProductDownload::setOsx1015HddWorkaround(bool needed)
{
    m_data->osx1015HddWorkaround = needed;
}

bool operator==(ProductDownload const& left, ProductDownload const& right)
{
    return left.m_data->comparedFields() == right.m_data->comparedFields();
}

QString toQString(ProductDownload::eType type)
{
    switch (type) {
    case ProductDownload::FullProduct:
        return QStringLiteral("Full Product");
    case ProductDownload::Update:
        return QStringLiteral("Update");
    case ProductDownload::Player:
        return QStringLiteral("Player");
    case ProductDownload::Content:
        return QStringLiteral("Content");
    }
    return QStringLiteral("Unknown");
}

QString toQString(ProductDownload const& download)
{
    return QStringLiteral("%1 %2 %3 (%4) %5 %6 %7")
        .arg(toQString(download.downloadId()), toQString(download.upid()), download.name(),
             toQString(download.version(), 4), toQString(download.type()), download.releaseDate(), download.info());
}

} // namespace qv::cloud::client

#include "moc_ProductDownload.cpp"
