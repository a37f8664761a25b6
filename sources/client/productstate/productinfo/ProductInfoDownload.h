#pragma once

#include <QObject>

namespace qv::cloud::client {

/// Keeps the machine's product-information file as current as the cloud's.
class ProductInfoDownload : public QObject
{
    Q_OBJECT

public:
    enum class DownloadStatus
    {
        /// A request is under way, or none has been made yet.
        Checking,
        Failed,
        UpToDate,
        /// A new file has been installed.
        Updated,
    };
    Q_ENUM(DownloadStatus)

public Q_SLOTS:
    /// Checks now, and from then on at intervals.
    virtual void startTimer() = 0;

Q_SIGNALS:
    void statusChanged(qv::cloud::client::ProductInfoDownload::DownloadStatus status);
};

} // namespace qv::cloud::client
