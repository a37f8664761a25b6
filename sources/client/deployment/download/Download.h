#pragma once

#include "client/common/Error.h"
#include "client/common/MetaTypes.h"
#include "libs/commons/DownloadID.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>

namespace qv::cloud::client {

/// Names the folder to download into. It is asked once per start, on the downloading thread.
using DownloadLocationProvider = std::function<QUrl()>;

/// Carries one downloadable file from the request to the finished file.
///
/// One thread blocks in `start`, and the signals come from there. Any other thread may pause or cancel; when nothing is
/// being transferred, the answer comes from inside that call, and its receivers must not pause or cancel in turn.
class Download : public QObject
{
    Q_OBJECT

public:
    /// Returns when the download has succeeded, failed, been paused or been cancelled.
    virtual void start() = 0;
    /// Keeps the partial file, and also holds when the download has yet to start. Returns at once.
    virtual void pause() = 0;
    /// Removes the partial file. Returns at once.
    virtual void cancel() = 0;
    /// Removes what a paused download has left on disk, if anything, without a signal or a usage event.
    virtual void discardPartialFile() {}

    [[nodiscard]] virtual commons::DownloadID downloadId() const = 0;

    /// These two belong before `start`. Without a metalink URL the product library is asked for one.
    virtual void setDownloadId(commons::DownloadID const& id) = 0;
    virtual void setMetalinkURL(std::string const& url) = 0;

Q_SIGNALS:
    void started(qv::commons::DownloadID const& id);
    void error(qv::commons::DownloadID const& id, qv::cloud::client::Error const& error);
    void success(qv::commons::DownloadID const& id, QString const& path);
    void progress(qv::commons::DownloadID const& id, quint64 completedBytes, quint64 totalBytes);
    void paused(qv::commons::DownloadID const& id);
    void canceled(qv::commons::DownloadID const& id);
    /// No failure: the download tries again by itself, without limit.
    void networkProblem(qv::commons::DownloadID const& id);
};

} // namespace qv::cloud::client
