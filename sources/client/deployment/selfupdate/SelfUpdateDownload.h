#pragma once

#include "client/cloud/ProductDownloadInfo.h"
#include "client/common/GuardedText.h"
#include "client/deployment/selfupdate/ISelfUpdateDownload.h"

#include <QUrl>
#include <boost/filesystem/path.hpp>

#include <atomic>
#include <memory>
#include <mutex>

namespace qv::cloud::client {

class Download;
class DownloadEventLogger;
class HalvexApi;
class IDownloadHandleFactory;
class IEasyPAL;
struct Error;

/// Runs one download outside the scheduler, on the worker thread itself. Nothing else needs that thread meanwhile,
/// because the products only appear once the application is up to date.
class SelfUpdateDownload final : public ISelfUpdateDownload
{
    Q_OBJECT

public:
    SelfUpdateDownload(HalvexApi& api, IEasyPAL& pal, boost::filesystem::path temporaryPath,
                       DownloadEventLogger& logger, IDownloadHandleFactory const& factory);
    ~SelfUpdateDownload() override;

    /// These three belong before `start`.
    /// @{
    void setProductDownloadInfo(ProductDownloadInfo const& info);
    void setDownloadDir(QUrl const& folder);
    /// Empty for no proxy.
    void setProxySettings(QString const& proxy);
    /// @}

    [[nodiscard]] Status status() const override;
    [[nodiscard]] float progress() const override;
    [[nodiscard]] QString errorMessage() const override;

    void start() override;

    /// Pauses the running download and any that starts later, keeping the partial file. Whoever is about to wait for
    /// the worker thread calls this first, from their own thread: without a network the download would never end.
    void pauseForQuit();

private:
    Download& makeDownloadHandle(commons::DownloadID const& id);

    void onProgressChanged(commons::DownloadID const& id, quint64 doneBytes, quint64 totalBytes);
    void onError(commons::DownloadID const& id, Error const& error);
    void onSuccess(commons::DownloadID const& id, QString const& path);
    void onNetworkProblem(commons::DownloadID const& id);
    void setProgress(float progress);

    HalvexApi& m_api;
    IEasyPAL& m_pal;
    QUrl m_downloadDir;
    boost::filesystem::path const m_temporaryPath;
    QString m_proxySettings;
    DownloadEventLogger& m_logger;
    IDownloadHandleFactory const& m_factory;
    ProductDownloadInfo m_productDownloadInfo;
    std::atomic<Status> m_status = Status::Idle;
    std::atomic<float> m_progress = 0;
    GuardedText m_errorMessage;
    /// Keeps `m_download` from being replaced while another thread pauses it.
    std::mutex m_downloadMutex;
    std::unique_ptr<Download> m_download;
    bool m_quitting = false;
};

} // namespace qv::cloud::client
