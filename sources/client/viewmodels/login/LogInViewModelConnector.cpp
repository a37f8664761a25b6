#include "client/viewmodels/login/LogInViewModelConnector.h"

#include "client/cloud/login/ILogIn.h"
#include "client/viewmodels/login/LogInViewModel.h"

namespace qv::cloud::client {

LogInViewModelConnector::LogInViewModelConnector(LogInViewModel& viewModel, LogInModel& cloudModel, ILogIn& cloudLogIn,
                                                 ILogIn& daemonLogIn)
    : m_viewModel(viewModel)
    , m_cloudModel(cloudModel)
{
    connect(&cloudModel, &LogInModel::authenticationStateChanged, this,
            &LogInViewModelConnector::syncAuthenticationState);
    syncAuthenticationState(cloudModel.authenticationState());
    connect(&cloudModel, &LogInModel::errorChanged, &viewModel, &LogInViewModel::setError);
    viewModel.setError(cloudModel.error());

    // The cloud comes first: its request is then on its way while the daemon's blocks the worker thread.
    for (auto* const logIn : {&cloudLogIn, &daemonLogIn}) {
        connect(&viewModel, &LogInViewModel::logInTriggered, logIn, &ILogIn::logIn);
        connect(&viewModel, &LogInViewModel::logOutTriggered, logIn, &ILogIn::logOut);
    }
}

void LogInViewModelConnector::syncAuthenticationState(LogInModel::AuthenticationState state)
{
    switch (state) {
    case LogInModel::AuthenticationState::notAuthenticated:
        // The model does not announce the same error twice, but the form may have been reset in between.
        m_viewModel.setError(m_cloudModel.error());
        m_viewModel.setAuthenticationState(LogInViewModel::NotAuthenticated);
        break;
    case LogInModel::AuthenticationState::authenticating:
        m_viewModel.setAuthenticationState(LogInViewModel::Authenticating);
        break;
    case LogInModel::AuthenticationState::authenticated:
        m_viewModel.setAuthenticationState(LogInViewModel::Authenticated);
        break;
    }
}

} // namespace qv::cloud::client
