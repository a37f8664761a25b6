#include "client/deployment/notification/PortavoRpcNotificationServerConnector.h"

#include "client/deployment/content/ContentInstallation.h"
#include "client/deployment/installation/InstallerManager.h"
#include "client/deployment/notification/PortavoRpcNotificationServer.h"

namespace qv::cloud::client {

PortavoRpcNotificationServerConnector::PortavoRpcNotificationServerConnector(PortavoRpcNotificationServer& server,
                                                                             ContentInstallation& contentInstallation,
                                                                             InstallerManager& installerManager)
    : m_server(server)
{
    connect(&contentInstallation, &ContentInstallation::succeeded, this,
            &PortavoRpcNotificationServerConnector::notifyProductInstallationDone);
    connect(&installerManager, &InstallerManager::succeeded, this,
            &PortavoRpcNotificationServerConnector::notifyProductInstallationDone);
}

void PortavoRpcNotificationServerConnector::notifyProductInstallationDone(InstallableArtifact const& artifact)
{
    m_server.productInstallationDone(artifact.upid);
}

} // namespace qv::cloud::client
