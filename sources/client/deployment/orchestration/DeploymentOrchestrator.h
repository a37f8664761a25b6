#pragma once

#include "client/common/MetaTypes.h"

#include <QObject>

namespace qv::cloud::client {

/// Turns a request to install or update into a finished installation. Outcomes are messages for the user and changes of
/// the models. Lives on the worker thread, where all its operations but `deploy` must be called.
class DeploymentOrchestrator : public QObject
{
    Q_OBJECT

public:
    /// Deploys the product of one download. From another thread, queues itself and returns without waiting.
    virtual void deploy(qv::commons::DownloadID const& id) = 0;
    virtual void deployAllFromNotInstalled() = 0;
    virtual void deployAllFromAvailableUpdates() = 0;

    /// Both act on the downloads of the product's deployment; an installation cannot be stopped.
    virtual void pause(qv::commons::UPID const& upid) = 0;
    virtual void cancel(qv::commons::UPID const& upid) = 0;
};

} // namespace qv::cloud::client
