#pragma once

#include <QObject>
#include <QString>

namespace qv::cloud::client {

/// The sign-in form. It shows the state of the cloud log-in, never the daemon's. Lives on the GUI thread.
class LogInViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString errorUsername READ errorUsername NOTIFY errorUsernameChanged)
    Q_PROPERTY(QString errorPassword READ errorPassword NOTIFY errorPasswordChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(AuthenticationState authenticationState READ authenticationState NOTIFY authenticationStateChanged)

public:
    enum AuthenticationState
    {
        NotAuthenticated,
        Authenticating,
        Authenticated,
    };
    Q_ENUM(AuthenticationState)

    QString errorUsername() const { return m_errorUsername; }
    QString errorPassword() const { return m_errorPassword; }
    QString error() const { return m_error; }
    AuthenticationState authenticationState() const { return m_authenticationState; }

Q_SIGNALS:
    void errorChanged(QString const& error);
    void errorUsernameChanged(QString const& error);
    void errorPasswordChanged(QString const& error);
    void authenticationStateChanged(qv::cloud::client::LogInViewModel::AuthenticationState state);
    void logInTriggered(QString const& username, QString const& password);
    void logOutTriggered();

public Q_SLOTS:
    /// White space around the user name is dropped; the password goes as it is.
    void login(QString const& username, QString const& password);
    void logout();
    /// Clears the three error texts.
    void reset();

    void setError(QString const& error);
    void setErrorUsername(QString const& error);
    void setErrorPassword(QString const& error);
    void setAuthenticationState(qv::cloud::client::LogInViewModel::AuthenticationState state);

private:
    QString m_errorUsername;
    QString m_errorPassword;
    QString m_error;
    AuthenticationState m_authenticationState = NotAuthenticated;
};

} // namespace qv::cloud::client
