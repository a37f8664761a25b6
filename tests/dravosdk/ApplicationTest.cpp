/*
 * Runs the client facade against a test daemon, or against none, and checks signing in, a missing
 * daemon and the ways in which a client can end. Each request returns a task whose future yields
 * the answer or throws. The tests on shutdown hold the daemon's answers back, so that a request is
 * known to be waiting when the client goes away.
 */
#include "dravosdk/Application.h"

#include "tests/dravosdk/DaemonSupport.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <optional>

namespace dravo::test {
namespace {

TEST(Application, SignsTheDaemonInAndOut)
{
    qv::test::TemporaryRoot const root;
    qv::test::writeFile(root / "accounts.json", R"({"ada": "secret"})");
    Daemon const daemon{standins::daemon::StateFolder(root.path())};
    Application client(true);
    Application otherClient(true);
    EXPECT_TRUE(client.isConnectedToDaemon().future.get());
    EXPECT_TRUE(client.isConnectedToSoundsApi().future.get());

    EXPECT_THROW(client.login({"ada", "wrong"}).future.get(), NotLoggedInException);
    // The session lives in the daemon and not in the client, so a second client sees the first
    // one's failed and successful login alike.
    EXPECT_FALSE(otherClient.isLoggedIn().future.get());

    client.login({"ada", "secret"}).future.get();
    EXPECT_TRUE(otherClient.isLoggedIn().future.get());
    EXPECT_EQ(daemon.state().signedInUser(), "ada");

    client.logout(); // Dropping the task waits for the exchange.
    EXPECT_EQ(daemon.state().signedInUser(), std::nullopt);

    // The stand-in notes whatever it does not understand, and this is the first such request.
    EXPECT_THROW(client.userInfo().future.get(), Exception);
    EXPECT_THAT(daemon.state().faults(), testing::ElementsAre("No answer for user_info_request"));
}

TEST(Application, ReportsAnAbsentDaemonThatItMayNotStart)
{
    Application client(false);
    auto const ping = client.isConnectedToDaemon();
    auto const logout = client.logout();

    // A ping reports the absence as false, while other requests such as logout throw the timeout.
    EXPECT_FALSE(ping.future.get());
    EXPECT_THAT([&] { logout.future.get(); }, Fails<Exception>(timeoutText));
}

TEST(Application, FailsTheRequestsThatWaitWhenItIsDestroyed)
{
    Daemon daemon;
    daemon.hold();
    std::optional<Application> client(std::in_place, true);
    auto const products = client->getProductList();
    // Once the daemon has the request, the client can only be waiting for its answer, which is the
    // state to interrupt.
    awaitRequest(daemon, 0);

    client.reset();

    EXPECT_THAT([&] { products.future.get(); },
                Fails<Exception>("ZMQMessenger::receive(): ZMQ ERROR: Context was terminated"));
}

TEST(Application, FailsWaitingAndLaterRequestsOnceItIsShutDown)
{
    Daemon daemon;
    daemon.hold();
    Application client(true);
    auto const waiting = client.isLoggedIn();
    awaitRequest(daemon, 0);

    client.shutDown();

    // A request made after the shutdown fails through its future with the same text, and the call
    // itself does not throw.
    auto const later = client.isLoggedIn();
    for (auto const* task : {&waiting, &later}) {
        EXPECT_THAT([&] { task->future.get(); },
                    Fails<Exception>("ZMQMessenger::receive(): ZMQ ERROR: Context was terminated"));
    }
}

TEST(Application, CanBeDestroyedWhileRequestsAreStillStarting)
{
    // Many rounds, so that the destruction meets requests before their socket, before their send, and after it.
    for (int round = 0; round < 100; ++round) {
        // Declared outside the client's scope, because the futures are read after the client has
        // gone. Each of the eight must hold an exception and none may stay pending.
        std::vector<Task<std::vector<KnownProduct>>> tasks;
        {
            Application client(true);
            std::generate_n(std::back_inserter(tasks), 8, [&] { return client.getProductList(); });
        }
        for (auto const& task : tasks) {
            ASSERT_THROW(task.future.get(), Exception);
        }
    }
}

} // namespace
} // namespace dravo::test
