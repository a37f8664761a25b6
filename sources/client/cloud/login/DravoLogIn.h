#pragma once

#include "client/cloud/login/ILogIn.h"

namespace qv::cloud::client {

class IDravoApplication;

/// The log-in to the Dravo daemon. It blocks its thread until the daemon has answered, and so is never
/// `authenticating`. A machine without the daemon counts as `authenticated`, also after a log-out. Worker thread only.
class DravoLogIn final : public ILogIn
{
public:
    explicit DravoLogIn(IDravoApplication& daemon);

    /// Does nothing: the daemon keeps its own session between our runs.
    void autoLogIn() override;
    /// Does nothing when the user name or the password is empty.
    void logIn(QString const& username, QString const& password) override;
    void logOut() override;

    [[nodiscard]] LogInModel::AuthenticationState authenticationState() const override;
    [[nodiscard]] QString error() const override;

private:
    using State = LogInModel::AuthenticationState;

    void conclude(State state, QString const& error = {});

    IDravoApplication& m_daemon;
    State m_state = State::notAuthenticated;
    QString m_error;
};

} // namespace qv::cloud::client
