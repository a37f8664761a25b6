#pragma once

#include "client/common/Error.h"
#include "client/common/MetaTypes.h"
#include "libs/commons/DownloadID.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace qv::cloud::client {

struct EventContext;

/// Runs downloads one at a time, in the order in which they were requested. Lives on the worker thread; its operations
/// return at once, and their outcome arrives as signals.
class DownloadScheduler : public QObject
{
    Q_OBJECT

public:
    /// Also resumes a paused download.
    virtual void start(commons::DownloadID const& id, std::shared_ptr<EventContext> context) = 0;

    /// Both ignore a download that the scheduler does not know.
    virtual void pause(commons::DownloadID const& id) = 0;
    virtual void cancel(commons::DownloadID const& id) = 0;

    virtual void setDownloadLocation(QUrl const& location) = 0;
    [[nodiscard]] virtual bool downloadPathSupportsPreallocation(QUrl const& location) const = 0;

Q_SIGNALS:
    void enqueued(qv::commons::DownloadID const& id);
    void started(qv::commons::DownloadID const& id);
    void progress(qv::commons::DownloadID const& id, quint64 completedBytes, quint64 totalBytes);
    void completed(qv::commons::DownloadID const& id, QString const& path, bool isReinstall);
    void failed(qv::commons::DownloadID const& id, qv::cloud::client::Error const& error, bool isReinstall);
    void paused(qv::commons::DownloadID const& id);
    /// May come twice for one request.
    void canceled(qv::commons::DownloadID const& id);
    /// No failure: the download tries again by itself.
    void networkProblem(qv::commons::DownloadID const& id);
    /// The download folder does not exist. Comes from the downloading thread.
    void invalidDownloadLocation();
};

} // namespace qv::cloud::client
