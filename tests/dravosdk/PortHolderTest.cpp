#include "dravosdk/Application.h"
#include "platform/SystemLog.h"

#include "tests/dravosdk/DaemonSupport.h"
#include "tests/dravosdk/messenger/OversizedPeer.h"
#include "tests/support/Files.h"
#include "tests/support/ListenerOfAnotherUser.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <unistd.h>

#include <optional>
#include <string>

namespace dravo::test {
namespace {

using qv::test::ListenerOfAnotherUser;
using testing::HasSubstr;

constexpr std::uint16_t requestPort = 5146;
constexpr std::uint16_t eventPort = 5563;

int countOf(std::string const& text, std::string const& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

class PortHolder : public testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "only root can listen as another user";
        }
        qv::test::writeFile(root / "accounts.json", R"({"ada": "secret"})");
    }

    qv::test::TemporaryRoot const root;
};

TEST_F(PortHolder, OfAnotherUserIsSentNothingAndTheDaemonCountsAsAbsent)
{
    ListenerOfAnotherUser const requests(requestPort, daemonGreeting(OversizedPeer::Role::Replier));
    ListenerOfAnotherUser const events(eventPort, daemonGreeting(OversizedPeer::Role::Publisher));
    std::optional<Application> client(std::in_place, false);
    auto const ping = client->isConnectedToDaemon();
    auto const login = client->login({"ada", "secret"});

    // Each refused connection is made anew at once, and the first would have carried the greeting and the login.
    ASSERT_TRUE(qv::test::waitUntil([&] {
        return (requests.connections() >= 2 && events.connections() >= 2)
               || requests.bytesReceived() + events.bytesReceived() > 0;
    }));
    EXPECT_EQ(requests.bytesReceived(), 0);
    EXPECT_EQ(events.bytesReceived(), 0);
    EXPECT_FALSE(ping.future.get());
    client.reset();
    EXPECT_THROW(login.future.get(), Exception);

    auto const log = qv::test::readFile(qv::platform::systemLogFile());
    for (auto const port : {requestPort, eventPort}) {
        EXPECT_EQ(countOf(log, "daemon on port " + std::to_string(port) + ": it is held by a program of user 65534"), 1)
            << log;
    }
}

TEST_F(PortHolder, IsCheckedAgainAtEveryConnectionAndTheRequestWaitsForADaemonOfOurs)
{
    std::optional<Daemon> daemon(std::in_place, standins::daemon::StateFolder(root.path()));
    Application client(false);
    EXPECT_TRUE(client.isConnectedToDaemon().future.get());

    daemon.reset();
    std::optional<ListenerOfAnotherUser> squatter(std::in_place, requestPort,
                                                  daemonGreeting(OversizedPeer::Role::Replier));
    auto const login = client.login({"ada", "secret"});
    ASSERT_TRUE(qv::test::waitUntil([&] { return squatter->connections() >= 2 || squatter->bytesReceived() > 0; }));
    EXPECT_EQ(squatter->bytesReceived(), 0);

    squatter.reset();
    daemon.emplace(standins::daemon::StateFolder(root.path()));
    EXPECT_NO_THROW(login.future.get());
    EXPECT_EQ(daemon->state().signedInUser(), "ada");
}

} // namespace
} // namespace dravo::test
