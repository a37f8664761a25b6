#include "client/cloud/login/LogInModel.h"

namespace qv::cloud::client {

LogInModel::AuthenticationState LogInModel::authenticationState() const
{
    return m_authenticationState;
}

QString LogInModel::error() const
{
    return m_error.get();
}

void LogInModel::setAuthenticationState(AuthenticationState state)
{
    if (m_authenticationState.exchange(state) != state) {
        Q_EMIT authenticationStateChanged(state);
    }
}

void LogInModel::setError(QString const& error)
{
    if (m_error.set(error)) {
        Q_EMIT errorChanged(error);
    }
}

} // namespace qv::cloud::client

#include "moc_LogInModel.cpp"
