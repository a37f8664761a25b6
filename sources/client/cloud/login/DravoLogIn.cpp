#include "client/cloud/login/DravoLogIn.h"

#include "client/cloud/login/IDravoApplication.h"
#include "client/common/LoggingCategories.h"
#include "client/common/Notify.h"

namespace qv::cloud::client {

namespace {

constexpr auto noConnection = "No connection!";

} // namespace

DravoLogIn::DravoLogIn(IDravoApplication& daemon)
    : m_daemon(daemon)
{
}

void DravoLogIn::autoLogIn() {}

void DravoLogIn::logIn(QString const& username, QString const& password)
{
    if (username.isEmpty() || password.isEmpty()) {
        return;
    }

    if (!m_daemon.isDaemonInstalled()) {
        qCDebug(lcDravoLogIn) << "Skipping Dravo login: daemon is not installed";
        conclude(State::authenticated);
    } else if (!m_daemon.connected()) {
        qCWarning(lcDravoLogIn) << "Dravo login failed: no connection";
        conclude(State::notAuthenticated, QLatin1String{noConnection});
    } else if (m_daemon.logIn(username, password)) {
        qCDebug(lcDravoLogIn) << "Dravo login successful";
        conclude(State::authenticated);
    } else {
        qCWarning(lcDravoLogIn) << "Dravo login failed";
        conclude(State::notAuthenticated, QStringLiteral("Login failed!"));
    }
}

void DravoLogIn::logOut()
{
    if (!m_daemon.isDaemonInstalled()) {
        qCDebug(lcDravoLogIn) << "Skipping Dravo logout: daemon is not installed";
        conclude(State::authenticated);
    } else if (!m_daemon.connected()) {
        qCWarning(lcDravoLogIn) << "Dravo logout failed: no connection";
        conclude(State::notAuthenticated, QLatin1String{noConnection});
    } else if (!m_daemon.loggedIn()) {
        return;
    } else if (m_daemon.logOut()) {
        qCDebug(lcDravoLogIn) << "Dravo logout successful";
        conclude(State::notAuthenticated);
    } else {
        qCWarning(lcDravoLogIn) << "Dravo logout failed";
        conclude(m_state, QStringLiteral("Logout failed!"));
    }
}

LogInModel::AuthenticationState DravoLogIn::authenticationState() const
{
    return m_state;
}

QString DravoLogIn::error() const
{
    return m_error;
}

void DravoLogIn::conclude(State state, QString const& error)
{
    setAndNotify(this, m_state, state, &ILogIn::authenticationStateChanged);
    setAndNotify(this, m_error, error, &ILogIn::errorChanged);
}

} // namespace qv::cloud::client
