#include "client/viewmodels/messages/ErrorWarningViewModelConnector.h"

#include "client/common/LogModel.h"
#include "client/viewmodels/messages/ErrorWarningViewModel.h"

namespace qv::cloud::client {

// A message about the account's products is shown only while somebody is signed in: the one on show leaves at the
// sign-out, and one that the account's work sends after it, from whichever thread, is dropped as it arrives.
ErrorWarningViewModelConnector::ErrorWarningViewModelConnector(ErrorWarningViewModel& viewModel, LogModel const& log,
                                                               LogInModel const& account)
    : m_viewModel(viewModel)
{
    using Self = ErrorWarningViewModelConnector;
    connect(&log, &LogModel::logged, this, &Self::show);
    connect(&account, &LogInModel::authenticationStateChanged, this, &Self::onAuthenticationStateChanged);
    m_signedIn = account.authenticationState() == LogInModel::AuthenticationState::authenticated;
}

void ErrorWarningViewModelConnector::show(LogMessage const& message)
{
    if (message.subject == LogMessage::Subject::Account && !m_signedIn) {
        return;
    }
    m_viewModel.setLogMessage(message);
}

void ErrorWarningViewModelConnector::onAuthenticationStateChanged(LogInModel::AuthenticationState state)
{
    m_signedIn = state == LogInModel::AuthenticationState::authenticated;
    if (!m_signedIn) {
        m_viewModel.withdrawLogMessage(LogMessage::Subject::Account);
    }
}

} // namespace qv::cloud::client
