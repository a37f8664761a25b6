#include "client/cloud/login/DravoLogInApplication.h"

#include "dravosdk/IApplication.h"

#include <exception>

namespace qv::cloud::client {

namespace {

/// Besides its own exceptions the daemon client lets those of its transport through, and our callers are Qt slots.
template <typename Question>
bool falseOnFailure(Question ask)
{
    try {
        return ask();
    } catch (std::exception const&) {
        return false;
    }
}

} // namespace

DravoLogInApplication::DravoLogInApplication(::dravo::IApplication& application)
    : m_application(application)
{
}

bool DravoLogInApplication::logIn(QString const& username, QString const& password)
{
    return falseOnFailure([&] {
        m_application.login({username.toStdString(), password.toStdString()}).future.get();
        return true;
    });
}

bool DravoLogInApplication::logOut()
{
    return falseOnFailure([this] {
        // Dropping the task waits for the exchange without looking at its outcome.
        m_application.logout();
        return true;
    });
}

bool DravoLogInApplication::connected()
{
    return falseOnFailure([this] {
        return m_application.isConnectedToDaemon().future.get() && m_application.isConnectedToSoundsApi().future.get();
    });
}

bool DravoLogInApplication::loggedIn()
{
    return falseOnFailure([this] { return m_application.isLoggedIn().future.get(); });
}

bool DravoLogInApplication::isDaemonInstalled()
{
    return falseOnFailure([this] { return m_application.isDaemonInstalled(); });
}

} // namespace qv::cloud::client
