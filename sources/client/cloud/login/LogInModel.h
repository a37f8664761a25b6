#pragma once

#include "client/common/GuardedText.h"

#include <QObject>

#include <atomic>

namespace qv::cloud::client {

/// The state of one log-in, for those who only watch it. Written on the worker thread; may be read from any.
class LogInModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AuthenticationState authenticationState READ authenticationState NOTIFY authenticationStateChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    enum class AuthenticationState
    {
        notAuthenticated,
        authenticating,
        authenticated,
    };
    Q_ENUM(AuthenticationState)

    [[nodiscard]] AuthenticationState authenticationState() const;
    [[nodiscard]] QString error() const;

    void setAuthenticationState(AuthenticationState state);
    void setError(QString const& error);

Q_SIGNALS:
    void authenticationStateChanged(qv::cloud::client::LogInModel::AuthenticationState state);
    void errorChanged(QString const& error);

private:
    std::atomic<AuthenticationState> m_authenticationState{AuthenticationState::notAuthenticated};
    GuardedText m_error;
};

} // namespace qv::cloud::client
