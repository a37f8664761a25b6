#pragma once

#include <QString>

namespace qv::cloud::client {

/// What the log-in needs of the Dravo daemon. Each operation blocks until the daemon has answered, gives false for any
/// failure, and is safe to call from any thread.
class IDravoApplication
{
public:
    [[nodiscard]] virtual bool logIn(QString const& username, QString const& password) = 0;
    /// True once the request is made, whatever the daemon answers.
    [[nodiscard]] virtual bool logOut() = 0;
    /// Whether we reach the daemon and the daemon reaches its server.
    [[nodiscard]] virtual bool connected() = 0;
    [[nodiscard]] virtual bool loggedIn() = 0;
    /// Answers at once.
    [[nodiscard]] virtual bool isDaemonInstalled() = 0;

protected:
    ~IDravoApplication() = default;
};

} // namespace qv::cloud::client
