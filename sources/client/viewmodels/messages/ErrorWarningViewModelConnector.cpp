#include "client/viewmodels/messages/ErrorWarningViewModelConnector.h"

#include "client/common/LogModel.h"
#include "client/viewmodels/messages/ErrorWarningViewModel.h"

namespace qv::cloud::client {

// Both signals reach this thread through its queue, in the order in which they were sent, so a message that the
// account's work sent before the sign-out arrives first and leaves with it.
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
