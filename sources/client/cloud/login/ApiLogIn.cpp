#include "client/cloud/login/ApiLogIn.h"

namespace qv::cloud::client {

ApiLogIn::ApiLogIn(HalvexApi& api, RefreshTokenReader readRefreshToken, RefreshTokenWriter writeRefreshToken)
    : m_api(api)
    , m_readRefreshToken(std::move(readRefreshToken))
    , m_writeRefreshToken(std::move(writeRefreshToken))
{
    connect(&api, &HalvexApi::loginResult, this, &ApiLogIn::handleLoginResult);
    connect(&api, &HalvexApi::loginFailure, this, &ApiLogIn::handleLoginFailure);
    connect(&api, &HalvexApi::userLoggedOut, this, &ApiLogIn::handleLogoutResult);
}

void ApiLogIn::autoLogIn()
{
    auto const refreshToken = m_readRefreshToken();
    if (!refreshToken.isEmpty() && beginAuthenticating()) {
        m_api.implementation().startAutoLogIn(refreshToken);
    }
}

void ApiLogIn::logIn(QString const& username, QString const& password)
{
    if (beginAuthenticating()) {
        m_api.implementation().startLogIn(username, password);
    }
}

void ApiLogIn::logOut()
{
    m_api.implementation().logOut();
}

LogInModel::AuthenticationState ApiLogIn::authenticationState() const
{
    return m_state;
}

QString ApiLogIn::error() const
{
    return m_error.get();
}

void ApiLogIn::handleLoginResult(QString const& username, QString const& /*password*/, QString const& refreshToken)
{
    if (!refreshToken.isEmpty()) {
        m_writeRefreshToken(refreshToken);
    }

    Q_EMIT userSuccessfullyLoggedIn(username);
    setState(State::authenticated);
    setError({});
}

void ApiLogIn::handleLoginFailure(HalvexApi::Result const& result)
{
    setError(result.message);
    setState(State::notAuthenticated);
}

void ApiLogIn::handleLogoutResult()
{
    m_writeRefreshToken({});
    setState(State::notAuthenticated);
    setError({});
}

bool ApiLogIn::beginAuthenticating()
{
    auto expected = State::notAuthenticated;
    if (!m_state.compare_exchange_strong(expected, State::authenticating)) {
        return false;
    }

    Q_EMIT authenticationStateChanged(m_state);
    return true;
}

void ApiLogIn::setState(State state)
{
    if (m_state.exchange(state) != state) {
        Q_EMIT authenticationStateChanged(m_state);
    }
}

void ApiLogIn::setError(QString const& error)
{
    if (m_error.set(error)) {
        Q_EMIT errorChanged(error);
    }
}

} // namespace qv::cloud::client

#include "moc_ApiLogIn.cpp"
