#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace qv::cloud::client {

class ContentDeploymentOrchestrator;
class ContentInstallation;
class ContentInstallationViewModel;

/// Judges the folder that the user chooses for a content library on the spot, and leaves its deployment to the worker
/// thread. Lives on the GUI thread.
class ContentInstallationViewModelConnector final : public QObject
{
public:
    ContentInstallationViewModelConnector(ContentInstallation const& installation,
                                          ContentDeploymentOrchestrator& orchestrator,
                                          ContentInstallationViewModel& viewModel);

private:
    void validate(QString const& upid, QUrl const& folder);

    ContentInstallation const& m_installation;
    ContentInstallationViewModel& m_viewModel;
};

} // namespace qv::cloud::client
