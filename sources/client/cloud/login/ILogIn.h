#pragma once

#include "client/cloud/login/LogInModel.h"

#include <QObject>

namespace qv::cloud::client {

/// Something that the user signs in to: the cloud or the daemon. Lives on the worker thread.
class ILogIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qv::cloud::client::LogInModel::AuthenticationState authenticationState READ authenticationState NOTIFY
                   authenticationStateChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    /// Resumes the last log-in without asking the user, where that is possible. Safe to call from any thread.
    virtual void autoLogIn() = 0;
    virtual void logIn(QString const& username, QString const& password) = 0;
    virtual void logOut() = 0;

    [[nodiscard]] virtual LogInModel::AuthenticationState authenticationState() const = 0;
    [[nodiscard]] virtual QString error() const = 0;

Q_SIGNALS:
    /// The name is empty after an automatic log-in.
    void userSuccessfullyLoggedIn(QString const& username);
    void authenticationStateChanged(qv::cloud::client::LogInModel::AuthenticationState state);
    void errorChanged(QString const& error);
};

} // namespace qv::cloud::client
