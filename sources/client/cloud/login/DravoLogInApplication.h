#pragma once

#include "client/cloud/login/IDravoApplication.h"

namespace dravo {
class IApplication;
}

namespace qv::cloud::client {

/// Turns the daemon client's tasks and exceptions into plain answers. Safe to call from any thread.
class DravoLogInApplication final : public IDravoApplication
{
public:
    explicit DravoLogInApplication(::dravo::IApplication& application);

    [[nodiscard]] bool logIn(QString const& username, QString const& password) override;
    [[nodiscard]] bool logOut() override;
    [[nodiscard]] bool connected() override;
    [[nodiscard]] bool loggedIn() override;
    [[nodiscard]] bool isDaemonInstalled() override;

private:
    ::dravo::IApplication& m_application;
};

} // namespace qv::cloud::client
