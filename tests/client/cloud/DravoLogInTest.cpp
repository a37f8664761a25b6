#include "client/cloud/login/DravoLogIn.h"

#include "client/cloud/login/DravoLogInApplication.h"
#include "dravosdk/Application.h"
#include "standins/daemon/Daemon.h"
#include "tests/support/qt/Printers.h"

#include <QScopeGuard>

#include <gmock/gmock.h>

#include <sys/resource.h>

namespace qv::cloud::client {
namespace {

using State = LogInModel::AuthenticationState;
using Outcome = std::pair<State, QString>;

struct ScriptedDaemon final : IDravoApplication
{
    bool logIn(QString const&, QString const&) override { return agrees; }
    bool logOut() override { return agrees; }
    bool connected() override { return isConnected; }
    bool loggedIn() override { return isLoggedIn; }
    bool isDaemonInstalled() override { return isInstalled; }

    bool isInstalled = true;
    bool isConnected = true;
    bool isLoggedIn = true;
    bool agrees = true;
};

Outcome outcomeOf(ILogIn const& logIn)
{
    return {logIn.authenticationState(), logIn.error()};
}

TEST(DravoLogIn, EndsAsTheDaemonAllows)
{
    Outcome const in{State::authenticated, ""};
    Outcome const out{State::notAuthenticated, ""};
    Outcome const noConnection{State::notAuthenticated, "No connection!"};
    struct Case
    {
        char const* name;
        bool ScriptedDaemon::*lacks;
        Outcome afterLogIn;
        Outcome afterLogOut;
    };
    Case const cases[]{
        {"all is well", nullptr, in, out},
        {"not installed", &ScriptedDaemon::isInstalled, in, in},
        {"not connected", &ScriptedDaemon::isConnected, noConnection, noConnection},
        {"nobody to log out", &ScriptedDaemon::isLoggedIn, in, in},
        {"refuses",
         &ScriptedDaemon::agrees,
         {State::notAuthenticated, "Login failed!"},
         {State::authenticated, "Logout failed!"}},
    };
    for (auto const& [name, lacks, afterLogIn, afterLogOut] : cases) {
        SCOPED_TRACE(name);
        ScriptedDaemon daemon;
        DravoLogIn signingIn{daemon};
        DravoLogIn signingOut{daemon};
        signingOut.logIn("ada", "secret");
        if (lacks) {
            daemon.*lacks = false;
        }

        signingIn.logIn("ada", "");
        signingIn.logIn("", "secret");
        EXPECT_EQ(outcomeOf(signingIn), out);
        signingIn.logIn("ada", "secret");
        EXPECT_EQ(outcomeOf(signingIn), afterLogIn);
        signingOut.logOut();
        EXPECT_EQ(outcomeOf(signingOut), afterLogOut);
    }
}

TEST(DravoLogInApplication, AnswersFalseWhenTheDaemonRefuses)
{
    standins::daemon::Daemon const daemon;
    ::dravo::Application client{false};
    DravoLogInApplication adapter{client};

    EXPECT_TRUE(adapter.connected());
    EXPECT_FALSE(adapter.logIn("ada", ""));
    EXPECT_FALSE(adapter.loggedIn());
    EXPECT_TRUE(adapter.logIn("adä", "secret"));
    EXPECT_TRUE(adapter.loggedIn());
    EXPECT_EQ(daemon.state().signedInUser(), "adä");
}

void expectEveryAnswerFalse(DravoLogInApplication& adapter)
{
    EXPECT_FALSE(adapter.connected());
    EXPECT_FALSE(adapter.loggedIn());
    EXPECT_FALSE(adapter.logIn("ada", "secret"));
}

TEST(DravoLogInApplication, AnswersFalseWhenTheTransportFails)
{
    standins::daemon::Daemon const daemon;
    ::dravo::Application client{false};
    DravoLogInApplication adapter{client};
    ASSERT_TRUE(adapter.logIn("ada", "secret"));

    // A client that has shut down refuses every new socket with its own exception. This case goes first: the
    // undefined-behaviour checker needs a pipe when it first meets a type, so it must have met the requests and the
    // transport's errors before the descriptors run out.
    ::dravo::Application closed{false};
    closed.shutDown();
    DravoLogInApplication closedAdapter{closed};
    expectEveryAnswerFalse(closedAdapter);

    // Without a free descriptor the transport's own exception comes through the client.
    rlimit descriptors{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &descriptors), 0);
    auto const restore = qScopeGuard([descriptors] { setrlimit(RLIMIT_NOFILE, &descriptors); });
    descriptors.rlim_cur = 3;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &descriptors), 0);
    expectEveryAnswerFalse(adapter);
}

} // namespace
} // namespace qv::cloud::client
