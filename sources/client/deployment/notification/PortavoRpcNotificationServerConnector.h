#pragma once

#include <QObject>

namespace qv::cloud::client {

class ContentInstallation;
class InstallerManager;
class PortavoRpcNotificationServer;
struct InstallableArtifact;

/// Announces every successful installer job and content library. Lives on the worker thread, so that all publishing
/// happens there.
class PortavoRpcNotificationServerConnector final : public QObject
{
public:
    PortavoRpcNotificationServerConnector(PortavoRpcNotificationServer& server,
                                          ContentInstallation& contentInstallation, InstallerManager& installerManager);

private:
    void notifyProductInstallationDone(InstallableArtifact const& artifact);

    PortavoRpcNotificationServer& m_server;
};

} // namespace qv::cloud::client
