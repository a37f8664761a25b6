/*
 * Puts an SDK client and one shared session before a cloud whose access tokens can be expired or
 * revoked and whose replies can be held back, and checks how calls recover from it. Most tests
 * spoil the tokens or add faults, start their calls, wait until the server has logged the requests
 * that matter, and clear the faults to release what is held. That wait fixes the order of events:
 * clearing earlier would let the calls run in an order that the test does not mean to check.
 * Results and request counts then tell who refreshed and what was sent again.
 */
#include "libs/commons/CatalogueConstants.h"
#include "tests/sdk/CloudTest.h"

#include <functional>
#include <future>

namespace qv::cloud::sdk {

namespace {

using SessionRecovery = CloudTest;

TEST_F(SessionRecovery, EverySessionBoundCallRefreshesAndIsSentAgain)
{
    auto const player = commons::s_alwaysOwnedPlayerUpid;
    ProductDownloadMetadataRequest const request{ProductDownloadMetadataRequest::Type::Player, player};
    auto const metalinkPath = cloud.catalogue().artifacts(player).at(0).url;
    // No call receives this copy, yet it is read for the new tokens below, so the test also
    // requires that copies of a session share their state.
    auto const copy = session;

    for (auto const& call : std::vector<std::function<void()>>{
             [&] { client.retrieveProductDownloadMetadata(request, session).get(); },
             [&] { client.retrieveProductDownloadMetadataAsJson(request, session).get(); },
             [&] { client.retrieveProductDownloadMetadataInBulk(ArtifactType::Updates, session).get(); },
             [&] { client.getMetalinkFile(metalinkPath, session).get(); },
             [&] { client.retrieveOwnedProducts(session).get(); },
             [&] { client.getFeatureToggles(player, session).get(); },
         }) {
        auto const oldRefreshToken = copy.refreshToken();
        cloud.accounts().expireAccessTokens();
        cloud.log().clearRequests();

        call();

        auto const requests = cloud.log().requests();
        // The three are the refused call, the refresh, which carries the refresh token, and the
        // repeated call with the new access token. Clearing the log first makes the indexes below
        // belong to this call alone.
        ASSERT_EQ(requests.size(), 3U);
        SCOPED_TRACE(requests[0].path);
        EXPECT_EQ(requests[1].header("authorization"), "Bearer " + oldRefreshToken);
        EXPECT_EQ(requests[2].path, requests[0].path);
        EXPECT_EQ(requests[2].header("authorization"), "Bearer " + copy.accessToken());
        EXPECT_NE(copy.refreshToken(), oldRefreshToken);
    }
}

TEST_F(SessionRecovery, ManyCallsShareOneRefresh)
{
    constexpr std::size_t moreThanTheLibraryHasThreads = 120;
    cloud.accounts().expireAccessTokens();
    // Only the owned products replies are held, so all 120 requests go out with the expired token
    // before any call learns of it. The refresh itself is free to run.
    cloud.faults().add({.path = ownedProductsPath, .hold = true});
    std::vector<decltype(client.retrieveOwnedProducts(session))> tasks;
    while (tasks.size() < moreThanTheLibraryHasThreads) {
        tasks.push_back(client.retrieveOwnedProducts(session));
    }
    ASSERT_TRUE(waitForRequests(ownedProductsPath, tasks.size()));

    cloud.faults().clear();

    for (auto const& task : tasks) {
        EXPECT_FALSE(task.get().empty());
    }
    EXPECT_EQ(requestCount(refreshPath), 1U);
}

TEST_F(SessionRecovery, ACallThatLearnsOfTheExpiryLateUsesTheRefreshOfAnother)
{
    cloud.accounts().expireAccessTokens();
    // The fault names no path and works once, so it catches whichever request comes first. The
    // wait below makes sure that this is the late call and not the one for the toggles.
    cloud.faults().add({.times = 1, .hold = true});
    auto const late = client.retrieveOwnedProducts(session);
    ASSERT_TRUE(waitForRequests(ownedProductsPath, 1));
    // Runs a whole refresh while the late call is still held. When that call is refused at last,
    // the session already has a newer token, which it must use instead of refreshing again.
    client.getFeatureToggles(someUpid, session).get();

    cloud.faults().clear();

    EXPECT_FALSE(late.get().empty());
    EXPECT_EQ(requestCount(refreshPath), 1U);
}

TEST_F(SessionRecovery, ACallThatStartsDuringARefreshGoesOutWithTheNewToken)
{
    cloud.accounts().expireAccessTokens();
    cloud.faults().add({.path = refreshPath, .hold = true});
    auto const refreshing = client.retrieveOwnedProducts(session);
    ASSERT_TRUE(waitForRequests(refreshPath, 1));
    std::promise<void> calling;
    auto newcomer = std::async(std::launch::async, [&] {
        // This tells only that the thread is about to call, not that the call already waits for
        // the refresh. Either order must lead to the same count below.
        calling.set_value();
        client.getFeatureToggles(someUpid, session).get();
    });
    calling.get_future().wait();

    cloud.faults().clear();

    newcomer.get();
    refreshing.get();
    // A request sent with the expired token would have been refused and repeated, which would make
    // two.
    EXPECT_EQ(requestCount("/v1/toggles/"), 1U);
}

TEST_F(SessionRecovery, RecoversAsOftenAsTheServerAsks)
{
    // Each repeated call is refused again although its token is new, so three refusals need three
    // refreshes before the fourth request succeeds.
    cloud.faults().add(
        {.path = ownedProductsPath, .times = 3, .status = 401, .errorId = standins::cloud::tokenExpiredErrorId});

    EXPECT_FALSE(client.retrieveOwnedProducts(session).get().empty());
    EXPECT_EQ(requestCount(refreshPath), 3U);
}

TEST_F(SessionRecovery, AFailedRefreshEmptiesTheSessionAndFailsTheOtherCallsAsExpired)
{
    cloud.accounts().expireAccessTokens();
    cloud.faults().add({.path = ownedProductsPath, .hold = true});
    std::vector const others{client.retrieveOwnedProducts(session), client.retrieveOwnedProducts(session),
                             client.retrieveOwnedProducts(session)};
    cloud.faults().add({.path = refreshPath, .status = 503, .hold = true});
    ASSERT_TRUE(waitForRequests(ownedProductsPath, others.size()));
    auto const refreshing = client.getFeatureToggles(someUpid, session);
    // The refresh must have met its fault before the faults are cleared, or it would succeed
    // instead of failing with 503.
    ASSERT_TRUE(waitForRequests(refreshPath, 1));

    cloud.faults().clear();

    EXPECT_EQ(failureOf(refreshing), statusFailure(503));
    // Only the call that ran the refresh reports the 503. The others are refused after the session
    // was emptied, so they report the expiry and try no refresh of their own.
    for (auto const& other : others) {
        EXPECT_EQ(failureOf(other), expiredFailure);
    }
    EXPECT_EQ(session.accessToken() + session.refreshToken(), "");
    EXPECT_EQ(requestCount(refreshPath), 1U);
}

TEST_F(SessionRecovery, ARevokedOrEmptySessionFailsAsExpired)
{
    cloud.accounts().revokeTokens();
    EXPECT_EQ(failureOf(client.retrieveOwnedProducts(session)), expiredFailure);

    EXPECT_EQ(failureOf(client.retrieveOwnedProducts(session)), expiredFailure);
    // Index 1 is the second call's request, so the first was not repeated after its refresh
    // failed. An empty session still sends its request, with no token after the scheme.
    EXPECT_EQ(cloud.log().requests(ownedProductsPath).at(1).header("authorization"), "Bearer");
}

TEST_F(SessionRecovery, ACallCancelledDuringTheRefreshIsNotSentAgain)
{
    cloud.accounts().expireAccessTokens();
    cloud.faults().add({.path = refreshPath, .hold = true});
    auto const task = client.retrieveOwnedProducts(session);
    ASSERT_TRUE(waitForRequests(refreshPath, 1));

    task.cancel();
    cloud.faults().clear();

    EXPECT_THAT(failureOf(task), testing::HasSubstr("<task cancelled>"));
    EXPECT_EQ(requestCount(ownedProductsPath), 1U);
    // Cancelling stops the call but not the refresh, whose new access token must still reach the
    // session that other calls share.
    EXPECT_TRUE(cloud.accounts().ownerOfAccessToken(session.accessToken()));
}

} // namespace

} // namespace qv::cloud::sdk
