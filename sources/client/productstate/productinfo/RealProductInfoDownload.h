#pragma once

#include "client/cloud/api/HalvexApi.h"
#include "client/common/FileSystemFunctions.h"
#include "client/productstate/productinfo/ProductInfoDownload.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QSettings;

namespace qv::cloud::helper {
class Client;
}

namespace qv::cloud::client {

/// Asks the cloud for a newer product-information file and installs it in the shared folder through the helper tool.
/// The installed file is backed up first, and put back when the new one cannot be copied.
///
/// Lives on the worker thread, and uses `settings` there.
class RealProductInfoDownload final : public ProductInfoDownload
{
    Q_OBJECT

public:
    static constexpr std::chrono::hours defaultUpdateInterval{2};
    static constexpr std::chrono::seconds defaultRetryInterval{30};

    RealProductInfoDownload(HalvexApi& api, QSettings& settings, QString const& temporaryDirectory,
                            std::chrono::milliseconds updateInterval, std::chrono::milliseconds retryInterval,
                            QString const& sharedDirectory, QString const& userDirectory,
                            FileSystemFunctions fileSystem);
    ~RealProductInfoDownload() override;

public Q_SLOTS:
    /// Does nothing while a check is under way.
    void startTimer() override;

Q_SIGNALS:
    /// The helper tool's replies, on their way from the main thread to ours.
    void sharedDataDirectoryCreated(bool success);
    void downloadedFileCopiedToSystemLocation(bool success);
    void backupCopiedToSystemLocation(bool success);

private:
    struct ReplyTarget;
    using ReplySignal = void (RealProductInfoDownload::*)(bool);
    using HelperRequest = std::function<void(helper::Client&, std::function<void(bool)> onReply)>;

    void onSharedDataDirectoryCreated(bool success);
    void initiateApiRequest();
    void processResult(HalvexApi::DownloadResult const& result);
    void installDownloadedFile();
    [[nodiscard]] bool backUpInstalledFile();
    void onDownloadedFileCopiedToSystemLocation(bool success);
    void onBackupCopiedToSystemLocation(bool success);

    void askHelper(HelperRequest const& request, ReplySignal reply);
    void copyToSystemLocation(QString const& source, ReplySignal reply);
    void removeTemporaryFiles();
    void setStatus(DownloadStatus status);
    /// Sets the status and schedules the next check.
    void endCycle(DownloadStatus status);

    HalvexApi& m_api;
    QSettings& m_settings;
    FileSystemFunctions const m_fileSystem;
    std::chrono::milliseconds const m_updateInterval;
    std::chrono::milliseconds const m_retryInterval;
    QString const m_sharedDirectory;
    QString const m_systemFilePath;
    QString const m_legacyUserFilePath;
    QString const m_backupPath;
    QString m_downloadPath;
    /// Of the file at `m_downloadPath`.
    QString m_eTag;
    DownloadStatus m_status = DownloadStatus::Checking;
    bool m_cycleRunning = false;
    QTimer m_timer{this};
    std::shared_ptr<ReplyTarget> const m_replyTarget;
};

} // namespace qv::cloud::client
