#pragma once

#include "client/cloud/login/LogInModel.h"

#include <QObject>

namespace qv::cloud::client {

class ILogIn;
class LogInViewModel;

/// Shows the cloud log-in in the sign-in form, and sends the user's requests to both log-ins. Lives on the GUI thread.
class LogInViewModelConnector final : public QObject
{
public:
    LogInViewModelConnector(LogInViewModel& viewModel, LogInModel& cloudModel, ILogIn& cloudLogIn, ILogIn& daemonLogIn);

private:
    void syncAuthenticationState(LogInModel::AuthenticationState state);

    LogInViewModel& m_viewModel;
    LogInModel const& m_cloudModel;
};

} // namespace qv::cloud::client
