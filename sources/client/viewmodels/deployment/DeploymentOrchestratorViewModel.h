#pragma once

#include "client/common/MetaTypes.h"

#include <QObject>

namespace qv::cloud::client {

/// Turns the window's requests to install, pause and cancel into typed ones. A request with a text that is no
/// identifier is dropped whole. Lives on the GUI thread.
class DeploymentOrchestratorViewModel final : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void deployRequested(qv::commons::DownloadID const& downloadId);
    void deployAllFromNotInstalledRequested();
    void deployAllFromAvailableUpdatesRequested();
    void pauseRequested(qv::commons::UPID const& upid);
    void cancelRequested(qv::commons::UPID const& upid);
    /// Follows every `deployRequested`.
    void reinstallModelUpdateRequested(qv::commons::UPID const& upid, bool isReinstall);

public Q_SLOTS:
    void deploy(QString const& downloadId, QString const& upid, bool isReinstall);
    void deployAllFromNotInstalled();
    void deployAllFromAvailableUpdates();
    void pause(QString const& upid);
    void cancel(QString const& upid);
};

} // namespace qv::cloud::client
