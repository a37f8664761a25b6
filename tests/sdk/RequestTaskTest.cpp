#include "tests/sdk/CloudTest.h"

#include "libs/httptransport/Transport.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace qv::cloud::sdk {

namespace {

using namespace std::chrono_literals;

using RequestTask = CloudTest;

auto const cancelledFailure = failure(
    Exception::Type::TaskCancelled,
    R"(Something went wrong, please try again later or <a href="https://support.velmora.example/">contact support</a> if the problem persists)");

TEST_F(RequestTask, SendsTheConfiguredLanguageAndUserAgent)
{
    auto configuration = cloud.clientConfiguration();
    configuration.language = "de";
    configuration.userAgent = "Portavo/1.13.2 (R135)";

    Client{cloud.appToken(), configuration}.retrieveAllResources().get();

    EXPECT_EQ(lastRequest().header("accept-language"), "de");
    EXPECT_EQ(lastRequest().header("user-agent"), "Portavo/1.13.2 (R135)");
}

TEST_F(RequestTask, GoesThroughTheConfiguredProxy)
{
    Client{cloud.appToken(), {.scheme = "http", .port = 8080, .proxy = cloud.url(), .transport = &cloud.transport()}}
        .retrieveAllResources()
        .get();

    EXPECT_EQ(lastRequest().header("host"), "api.velmora.example:8080");
}

TEST_F(RequestTask, DoesNotFollowARedirect)
{
    test::StrictCloud elsewhere;
    cloud.faults().add(
        {.status = 302, .errorId = "moved", .headers = {{"Location", elsewhere.url() + ownedProductsPath}}});

    EXPECT_THAT(failureOf(client.retrieveOwnedProducts(session)), testing::StartsWith("moved"));
    EXPECT_THAT(elsewhere.log().requests(), testing::IsEmpty());
}

TEST_F(RequestTask, AnUnreachableOrSilentServerIsANetworkError)
{
    auto configuration = cloud.clientConfiguration();
    // Where a cloud was, and no longer is.
    configuration.port = test::StrictCloud{}.port();
    EXPECT_EQ(failureOf(Client{cloud.appToken(), configuration}.retrieveAllResources()), networkFailure);

    configuration = cloud.clientConfiguration();
    configuration.timeout = 200ms;
    for (auto const& fault : {standins::cloud::Fault{.hold = true}, standins::cloud::Fault{.stallAfterBytes = 10}}) {
        cloud.faults().add(fault);
        EXPECT_EQ(failureOf(Client{cloud.appToken(), configuration}.retrieveAllResources()), networkFailure);
        cloud.faults().clear();
    }
}

TEST_F(RequestTask, AReplyThatCrawlsFailsAsASilentOneDoesAndACallWithoutTransportFailsAtOnce)
{
    // A rate far below the transport's slowest, measured over a second rather than a minute.
    httptransport::Transport impatient{{.slowestRate = 1024, .slowPeriod = 1s}};
    auto configuration = cloud.clientConfiguration();
    configuration.transport = &impatient;
    cloud.faults().add({.bytesPerSecond = 20});

    EXPECT_EQ(failureOf(Client{cloud.appToken(), configuration}.retrieveAllResources()), networkFailure);
    cloud.faults().clear();

    configuration.transport = nullptr;
    EXPECT_THAT(failureOf(Client{cloud.appToken(), configuration}.retrieveAllResources()),
                testing::HasSubstr("<general client error>"));
}

TEST_F(RequestTask, AnImpossibleUrlFailsThroughTheHandle)
{
    auto const task = client.getMetalinkFile("/a b\r\nHost: elsewhere", session);

    EXPECT_THAT(failureOf(task), testing::HasSubstr("<general client error>"));
    EXPECT_EQ(requestCount("/"), 0U);
}

TEST_F(RequestTask, ATokenWithALineBreakIsSentNowhere)
{
    Client const injecting{cloud.appToken() + "\r\nHost: elsewhere", cloud.clientConfiguration()};

    EXPECT_THAT(failureOf(injecting.retrieveAllResources()), testing::HasSubstr("<general client error>"));
    EXPECT_EQ(requestCount("/"), 0U);
}

TEST_F(RequestTask, CanBeCancelledInFlight)
{
    cloud.faults().add({.hold = true});
    auto const task = client.retrieveAllResources();
    ASSERT_TRUE(waitForRequests("/", 1));

    task.cancel();

    EXPECT_EQ(failureOf(task), cancelledFailure);
}

// The cancellation lands anywhere from before the first step to after the request has gone out.
TEST_F(RequestTask, CanBeCancelledAtOnce)
{
    cloud.faults().add({.status = 503, .hold = true});
    for (int round = 0; round < 200; ++round) {
        auto const task = client.retrieveAllResources();
        for (int turn = 0; turn < round; ++turn) {
            std::this_thread::yield();
        }
        task.cancel();
        ASSERT_EQ(failureOf(task), cancelledFailure);
    }
}

TEST_F(RequestTask, AFailureThatNobodyReadsIsHarmless)
{
    cloud.faults().add({.status = 503, .hold = true});
    auto witness = std::make_shared<int>();
    std::weak_ptr const heldByTheTask = witness;
    client.retrieveAllResources().setOnDoneCallback([witness = std::move(witness)] {});
    ASSERT_TRUE(waitForRequests("/", 1));

    cloud.faults().clear();

    EXPECT_TRUE(test::waitUntil([&] { return heldByTheTask.expired(); }));
    EXPECT_NO_THROW(client.retrieveAllResources().get());
}

TEST_F(RequestTask, ACallbackSetAfterTheEndRunsAtOnceAndIsTheOnlyOne)
{
    auto const task = client.retrieveAllResources();
    task.get();
    EXPECT_FALSE(task.hasOnDoneCallback());
    int calls = 0;

    task.setOnDoneCallback([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(task.hasOnDoneCallback());

    task.setOnDoneCallback([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(RequestTask, ACallbackSetAroundTheEndIsNeverLost)
{
    constexpr int rounds = 2000;
    auto const calls = std::make_shared<std::atomic<int>>();
    for (int round = 0; round < rounds; ++round) {
        // It fails before anything is sent, and so ends at about the time that the callback is set.
        auto const task = client.getChangelog({someUpid, {2}, {1}});
        for (int turn = 0; turn < round % 100; ++turn) {
            std::this_thread::yield();
        }
        task.setOnDoneCallback([calls] { ++*calls; });
        ASSERT_NE(failureOf(task), "no failure");
    }
    EXPECT_TRUE(test::waitUntil([&] { return *calls == rounds; })) << *calls;
}

} // namespace

} // namespace qv::cloud::sdk
