#pragma once

#include "client/deployment/notification/NotificationServer.h"
#include "client/deployment/notification/PortavoRpcNotificationServer.h"

namespace qv::cloud::client {

/// Publishes through a `NotificationServer` of its own, and throws as that does. Lives on the worker thread.
class RealPortavoRpcNotificationServer final : public PortavoRpcNotificationServer
{
public:
    void productInstallationDone(commons::UPID const& upid) override { m_server.productInstallationDone(upid); }

private:
    NotificationServer m_server;
};

} // namespace qv::cloud::client
