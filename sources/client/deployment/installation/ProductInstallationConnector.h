#pragma once

#include <QObject>

namespace qv::cloud::client {

class InstallerManager;
class ProductInstallationsModel;
struct Error;
struct InstallableArtifact;

/// Records the life of each installer job in the installations model. Lives on the worker thread.
class ProductInstallationConnector final : public QObject
{
public:
    ProductInstallationConnector(ProductInstallationsModel& model, InstallerManager& manager);

private:
    void installerEnqueued(InstallableArtifact const& artifact);
    void installerStarted(InstallableArtifact const& artifact);
    void installerProgress(InstallableArtifact const& artifact, float progress);
    void installerSucceeded(InstallableArtifact const& artifact);
    void installerFailed(InstallableArtifact const& artifact, Error const& error);

    ProductInstallationsModel& m_model;
};

} // namespace qv::cloud::client
