#pragma once

#include "libs/commons/UPID.h"

#include <QObject>

namespace qv::cloud::client {

/// Tells other applications on this machine what Portavo has done. Lives on the worker thread.
class PortavoRpcNotificationServer : public QObject
{
public:
    virtual void productInstallationDone(commons::UPID const& upid) = 0;
};

} // namespace qv::cloud::client
