#pragma once

#include "client/common/LogMessage.h"
#include "client/common/MetaTypes.h"

#include <QObject>

namespace qv::cloud::client {

/// Takes an owned product's content library from the folder that the user points at to the message that it is
/// installed. Lives on the worker thread.
class ContentDeploymentOrchestrator : public QObject
{
    Q_OBJECT

public:
    /// `isAddLibrary` is false for a library that is located anew; only the usage events tell the two apart.
    virtual void deployByUpid(qv::commons::UPID const& upid, QString const& path, bool isAddLibrary) = 0;

Q_SIGNALS:
    void logStateChanged(qv::cloud::client::LogMessage const& message);
};

} // namespace qv::cloud::client
