/*
 * Connects the dialog to the check of a folder and to the deployment. A check runs straight
 * through and leaves its verdict in the view model, while an installation goes to the orchestrator
 * without passing through this object.
 */
#include "client/viewmodels/content/ContentInstallationViewModelConnector.h"

#include "client/common/Conversions.h"
#include "client/deployment/content/ContentDeploymentOrchestrator.h"
#include "client/deployment/content/ContentInstallation.h"
#include "client/viewmodels/Identifiers.h"
#include "client/viewmodels/content/ContentInstallationViewModel.h"

namespace qv::cloud::client {

namespace {

ContentInstallationViewModel::LocationValidity toLocationValidity(QV::PA::eProductLocationValidity validity)
{
    switch (validity) {
    case QV::PA::eLocationInvalid:
        return ContentInstallationViewModel::Invalid;
    case QV::PA::eLocationWrongProduct:
        return ContentInstallationViewModel::WrongLibrary;
    // Whatever is not one of the two errors above counts as valid, including any value added to
    // the enumeration later.
    default:
        return ContentInstallationViewModel::Valid;
    }
}

} // namespace

ContentInstallationViewModelConnector::ContentInstallationViewModelConnector(
    ContentInstallation const& installation, ContentDeploymentOrchestrator& orchestrator,
    ContentInstallationViewModel& viewModel)
    : m_installation(installation)
    , m_viewModel(viewModel)
{
    // With the default connection type, Qt queues the call if the orchestrator lives in another
    // thread, so the dialog does not wait for the deployment.
    connect(&viewModel, &ContentInstallationViewModel::installLibraryByUpid, &orchestrator,
            &ContentDeploymentOrchestrator::deployByUpid);
    // Must stay direct: `validatePathForUpid` promises that `error` holds the answer when it
    // returns, and a queued call would run too late for that.
    connect(&viewModel, &ContentInstallationViewModel::validateLibraryPathWithUpid, this,
            &ContentInstallationViewModelConnector::validate, Qt::DirectConnection);
}

void ContentInstallationViewModelConnector::validate(QString const& upid, QUrl const& folder)
{
    // With an identifier that cannot be parsed, `error` keeps the verdict of the check before.
    if (auto const product = parseUpid(upid)) {
        m_viewModel.setError(
            toLocationValidity(m_installation.libraryPathIsValid(*product, toBoostFilesystemPath(folder))));
    }
}

} // namespace qv::cloud::client
