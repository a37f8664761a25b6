/*
 * Holds what the sign-in form shows and turns its requests into signals; no log-in happens here.
 * LogInViewModelConnector forwards the requests to the log-ins and writes the outcome back through
 * the setters.
 */
#include "client/viewmodels/login/LogInViewModel.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void LogInViewModel::login(QString const& username, QString const& password)
{
    // For example, " ada " goes out as "ada". The state stays as it is until the setter below is
    // called.
    Q_EMIT logInTriggered(username.trimmed(), password);
}

void LogInViewModel::logout()
{
    Q_EMIT logOutTriggered();
}

void LogInViewModel::reset()
{
    // The authentication state is left alone, so a reset does not sign anybody out.
    setError({});
    setErrorUsername({});
    setErrorPassword({});
}

void LogInViewModel::setError(QString const& error)
{
    setAndNotify(this, m_error, error, &LogInViewModel::errorChanged);
}

void LogInViewModel::setErrorUsername(QString const& error)
{
    setAndNotify(this, m_errorUsername, error, &LogInViewModel::errorUsernameChanged);
}

void LogInViewModel::setErrorPassword(QString const& error)
{
    setAndNotify(this, m_errorPassword, error, &LogInViewModel::errorPasswordChanged);
}

void LogInViewModel::setAuthenticationState(AuthenticationState state)
{
    setAndNotify(this, m_authenticationState, state, &LogInViewModel::authenticationStateChanged);
}

} // namespace qv::cloud::client

#include "moc_LogInViewModel.cpp"
