#pragma once

#include "client/cloud/login/LogInModel.h"
#include "client/common/LogMessage.h"

#include <QObject>

namespace qv::cloud::client {

class ErrorWarningViewModel;
class LogModel;

/// Brings the messages of the services to the window's banner. Those about an account's products are shown only while
/// it is signed in: the last of them leaves as it signs out, and any that its ended work sends afterwards is dropped,
/// so that the next person at the sign-in form is shown nothing of theirs. Lives on the GUI thread.
class ErrorWarningViewModelConnector final : public QObject
{
public:
    /// `account` is the cloud's log-in, which announces a sign-out before the account's work is stopped.
    ErrorWarningViewModelConnector(ErrorWarningViewModel& viewModel, LogModel const& log, LogInModel const& account);

private:
    void show(LogMessage const& message);
    void onAuthenticationStateChanged(LogInModel::AuthenticationState state);

    ErrorWarningViewModel& m_viewModel;
    bool m_signedIn = false;
};

} // namespace qv::cloud::client
