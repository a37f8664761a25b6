#include "client/productstate/productinfo/RealProductInfoDownload.h"

#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"
#include "client/common/Notify.h"
#include "client/common/settings/ApplicationSettings.h"
#include "helper/Client.h"
#include "platform/files/RegularFile.h"
#include "productdb/common/ProductInformationFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <boost/filesystem/exception.hpp>
#include <pugixml.hpp>

#include <mutex>
#include <utility>

namespace qv::cloud::client {
namespace {

/// The setting that holds the ETag of the installed file.
constexpr auto productHintsHashKey = "ProductHints";

QString getXMLFileName(QString const& directory)
{
    return QDir(directory).filePath(QStringLiteral("Portavo.xml"));
}

/// Whether the product database is going to accept the file. One that it refuses would leave it without products.
/// Read as the product database reads it, so that a pipe or a device in its place cannot hold this thread.
bool isProductInformation(QString const& path)
{
    auto const read =
        platform::readFileWithin(toBoostFilesystemPath(path), QV::FY3::kMaximumProductInformationFileSize);
    if (!read.refusal.empty()) {
        qCWarning(lcProductInfoDownload) << "Product information" << path << "not read:" << read.refusal.c_str();
    }
    pugi::xml_document document;
    return read.contents && document.load_buffer(read.contents->data(), read.contents->size())
           && document.child("ProductHints").child("Product");
}

} // namespace

/// The helper tool answers in its own time, which may be after the download has been destroyed.
struct RealProductInfoDownload::ReplyTarget
{
    std::mutex mutex;
    RealProductInfoDownload* download = nullptr;
};

RealProductInfoDownload::RealProductInfoDownload(HalvexApi& api, QSettings& settings, QString const& temporaryDirectory,
                                                 std::chrono::milliseconds updateInterval,
                                                 std::chrono::milliseconds retryInterval,
                                                 QString const& sharedDirectory, QString const& userDirectory,
                                                 FileSystemFunctions fileSystem)
    : m_api(api)
    , m_settings(settings)
    , m_fileSystem(std::move(fileSystem))
    , m_updateInterval(updateInterval)
    , m_retryInterval(retryInterval)
    , m_sharedDirectory(sharedDirectory)
    , m_systemFilePath(getXMLFileName(sharedDirectory))
    // An unresolved folder must not turn into the working directory, since this file gets deleted.
    , m_legacyUserFilePath(userDirectory.isEmpty() ? QString() : getXMLFileName(userDirectory))
    , m_backupPath(getXMLFileName(temporaryDirectory) + QStringLiteral(".old"))
    , m_downloadPath(getXMLFileName(temporaryDirectory) + QStringLiteral(".new"))
    , m_replyTarget(std::make_shared<ReplyTarget>())
{
    using Self = RealProductInfoDownload;

    m_replyTarget->download = this;
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Self::startTimer);
    connect(&m_api, &HalvexApi::productInfoDownloadResult, this, &Self::processResult);

    // Always queued: these are emitted under the reply target's mutex, and a missing helper answers on our own thread.
    connect(this, &Self::sharedDataDirectoryCreated, this, &Self::onSharedDataDirectoryCreated, Qt::QueuedConnection);
    connect(this, &Self::downloadedFileCopiedToSystemLocation, this, &Self::onDownloadedFileCopiedToSystemLocation,
            Qt::QueuedConnection);
    connect(this, &Self::backupCopiedToSystemLocation, this, &Self::onBackupCopiedToSystemLocation,
            Qt::QueuedConnection);
}

RealProductInfoDownload::~RealProductInfoDownload()
{
    std::scoped_lock const lock(m_replyTarget->mutex);
    m_replyTarget->download = nullptr;
}

void RealProductInfoDownload::startTimer()
{
    // A second cycle would rewrite and delete the temporary files while the helper copies them.
    if (std::exchange(m_cycleRunning, true)) {
        return;
    }

    if (m_fileSystem.exists(m_sharedDirectory)) {
        initiateApiRequest();
        return;
    }
    auto const directory = toBoostFilesystemPath(m_sharedDirectory);
    askHelper([&](helper::Client& helper, auto onReply) { helper.createDir(directory, std::move(onReply)); },
              &RealProductInfoDownload::sharedDataDirectoryCreated);
}

void RealProductInfoDownload::onSharedDataDirectoryCreated(bool success)
{
    if (success) {
        initiateApiRequest();
        return;
    }
    endCycle(DownloadStatus::Failed);
    qCCritical(lcProductInfoDownload) << "Target directory is not specified / writable:" << m_sharedDirectory;
}

void RealProductInfoDownload::initiateApiRequest()
{
    // With its ETag, a file that was damaged since would stay until the cloud has a newer one.
    bool const isInstalled = m_fileSystem.exists(m_systemFilePath) && isProductInformation(m_systemFilePath);
    auto const eTag = isInstalled ? m_settings.value(productHintsHashKey).toString() : QString();
    qCDebug(lcProductInfoDownload) << "Starting API check for ProductInfoDB update" << m_downloadPath;
    setStatus(DownloadStatus::Checking);
    m_api.implementation().startProductInfoDownload(m_downloadPath, eTag);
}

void RealProductInfoDownload::processResult(HalvexApi::DownloadResult const& result)
{
    // The product database would prefer such a copy to the shared file.
    if (!m_legacyUserFilePath.isEmpty()) {
        m_fileSystem.remove(m_legacyUserFilePath);
    }

    switch (result.status) {
    case HalvexApi::DownloadResult::Status::NotModified:
        qCDebug(lcProductInfoDownload) << "ProductInfoDB up-to-date";
        endCycle(DownloadStatus::UpToDate);
        break;
    case HalvexApi::DownloadResult::Status::Error:
        qCDebug(lcProductInfoDownload) << "ProductInfoDB API error";
        endCycle(DownloadStatus::Failed);
        break;
    case HalvexApi::DownloadResult::Status::Downloaded:
        qCDebug(lcProductInfoDownload) << "ProductInfoDB update available";
        m_downloadPath = result.filePath;
        m_eTag = result.eTag;
        installDownloadedFile();
        break;
    }
}

void RealProductInfoDownload::installDownloadedFile()
{
    if (!isProductInformation(m_downloadPath)) {
        qCWarning(lcProductInfoDownload) << "Downloaded ProductInfoDB is damaged" << m_downloadPath;
        removeTemporaryFiles();
        endCycle(DownloadStatus::Failed);
    } else if (!backUpInstalledFile()) {
        qCWarning(lcProductInfoDownload) << "Could not create backup of ProductInfoDB" << m_systemFilePath
                                         << m_backupPath;
        m_settings.setValue(productHintsHashKey, QString());
        endCycle(DownloadStatus::Failed);
    } else {
        copyToSystemLocation(m_downloadPath, &RealProductInfoDownload::downloadedFileCopiedToSystemLocation);
    }
}

bool RealProductInfoDownload::backUpInstalledFile()
{
    m_fileSystem.remove(m_backupPath);
    if (!m_fileSystem.exists(m_systemFilePath)) {
        return true;
    }
    // A pipe, a device or a socket holds no product information that could be restored, and cannot be copied; like a
    // damaged file it is replaced, or else the list would stay without products for good. A folder there is not: the
    // rename does not go over it, and the update fails as any refused copy does.
    if (!QFileInfo(m_systemFilePath).isFile()) {
        qCWarning(lcProductInfoDownload) << "Replacing" << m_systemFilePath << "without a backup: it is no plain file";
        return true;
    }
    return m_fileSystem.copy(m_systemFilePath, m_backupPath);
}

void RealProductInfoDownload::onDownloadedFileCopiedToSystemLocation(bool success)
{
    if (success) {
        m_settings.setValue(productHintsHashKey, m_eTag);
        removeTemporaryFiles();
        endCycle(DownloadStatus::Updated);
        qCDebug(lcProductInfoDownload) << "ProductInfoDB updated successfully";
        return;
    }

    qCWarning(lcProductInfoDownload) << "Copying downloaded ProductInfoDB to system location failed";
    setStatus(DownloadStatus::Failed);
    // The installed file may be half written. Without an ETag the next check replaces it, even after a crash.
    m_settings.setValue(productHintsHashKey, QString());
    syncSettings(m_settings);
    copyToSystemLocation(m_backupPath, &RealProductInfoDownload::backupCopiedToSystemLocation);
}

void RealProductInfoDownload::onBackupCopiedToSystemLocation(bool success)
{
    qCDebug(lcProductInfoDownload) << "ProductInfoDB backup restored" << success;
    removeTemporaryFiles();
    endCycle(DownloadStatus::Failed);
}

void RealProductInfoDownload::copyToSystemLocation(QString const& source, ReplySignal reply)
{
    constexpr bool overwrite = true;
    auto const from = toBoostFilesystemPath(source);
    auto const to = toBoostFilesystemPath(m_systemFilePath);
    askHelper([&](helper::Client& helper, auto onReply) { helper.copyFile(from, to, overwrite, std::move(onReply)); },
              reply);
}

void RealProductInfoDownload::askHelper(HelperRequest const& request, ReplySignal reply)
{
    auto const onReply = [target = m_replyTarget, reply](bool success) {
        std::scoped_lock const lock(target->mutex);
        if (target->download) {
            Q_EMIT std::invoke(reply, target->download, success);
        }
    };
    try {
        request(helper::Client::instance(), onReply);
    } catch (boost::filesystem::filesystem_error const& error) {
        qCWarning(lcProductInfoDownload) << "Could not reach the helper tool:" << error.what();
        onReply(false);
    }
}

void RealProductInfoDownload::removeTemporaryFiles()
{
    m_fileSystem.remove(m_backupPath);
    m_fileSystem.remove(m_downloadPath);
}

void RealProductInfoDownload::setStatus(DownloadStatus status)
{
    setAndNotify(this, m_status, status, &ProductInfoDownload::statusChanged);
}

void RealProductInfoDownload::endCycle(DownloadStatus status)
{
    m_cycleRunning = false;
    m_timer.start(status == DownloadStatus::Failed ? m_retryInterval : m_updateInterval);
    setStatus(status);
}

} // namespace qv::cloud::client

#include "moc_ProductInfoDownload.cpp"
#include "moc_RealProductInfoDownload.cpp"
