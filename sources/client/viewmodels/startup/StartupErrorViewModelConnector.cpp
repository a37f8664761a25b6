/*
 * Reduces the states of the two checks to one error on the view model. The error is worked out
 * afresh at construction and on each change of the helper tool's status, so no earlier outcome has
 * to be remembered.
 */
#include "client/viewmodels/startup/StartupErrorViewModelConnector.h"

#include "client/common/ApplicationLocationCheck.h"
#include "client/common/HelperToolInstallCheck.h"
#include "client/viewmodels/startup/StartupErrorViewModel.h"

namespace qv::cloud::client {

StartupErrorViewModelConnector::StartupErrorViewModelConnector(StartupErrorViewModel& viewModel,
                                                               ApplicationLocationCheck const& location,
                                                               HelperToolInstallCheck const& helperTool)
    : m_viewModel(viewModel)
    , m_location(location)
    , m_helperTool(helperTool)
{
    // Connected before the first sync, so that a change after the status was read still leads to
    // another sync.
    connect(&helperTool, &HelperToolInstallCheck::helperToolInstallStatusChanged, this,
            &StartupErrorViewModelConnector::sync);
    sync();
}

void StartupErrorViewModelConnector::sync()
{
    auto const helperTool = m_helperTool.status();
    if (m_location.status() == ApplicationLocationStatus::ReadOnly) {
        m_viewModel.setError(StartupErrorViewModel::AppLocationErrorType, tr("An error occured"),
                             tr("You cannot start Portavo from the mounted disk. Please drag and drop Portavo.app to "
                                "your 'Applications' folder and then start it from there."));
    } else if (helperTool == HelperToolInstallStatus::NotInstalled) {
        m_viewModel.setError(
            StartupErrorViewModel::HelperToolErrorType, tr("Permission denied"),
            tr("Portavo requires your permission to run. Please click Retry and enter your password. "));
    } else if (helperTool == HelperToolInstallStatus::Checking) {
        // The same error type as for NotInstalled: a step from Checking to NotInstalled changes
        // the title and the message, while errorTypeChanged stays silent.
        m_viewModel.setError(StartupErrorViewModel::HelperToolErrorType, tr("Permission required"),
                             tr("Portavo requires your permission to run. Please enter your password. "));
    } else {
        // Any remaining status clears the problem, so a status added to the enumeration would
        // count as no error until it gets a branch.
        m_viewModel.setError(StartupErrorViewModel::NoneErrorType, {}, {});
    }
}

} // namespace qv::cloud::client

#include "moc_StartupErrorViewModelConnector.cpp"
