#pragma once

#include <QObject>

namespace qv::cloud::client {

class ContentInstallation;
class ProductInstallationsModel;
struct Error;
struct InstallableArtifact;

/// Records the life of each content-library job in the installations model. Lives on the worker thread.
class ContentInstallationConnector final : public QObject
{
public:
    ContentInstallationConnector(ContentInstallation const& installation, ProductInstallationsModel& model);

private:
    void onEnqueued(InstallableArtifact const& artifact);
    void onStarted(InstallableArtifact const& artifact);
    void onSucceeded(InstallableArtifact const& artifact);
    void onFailed(InstallableArtifact const& artifact, Error const& error);

    ProductInstallationsModel& m_model;
};

} // namespace qv::cloud::client
