/*
 * Runs the HTTP client against local servers and checks which outcome reaches the waiting caller.
 * A request's completion callback fills a shared AsyncHttpResult, on which the test thread waits.
 * The cases cover status codes, size limits for body and headers, unusable URLs, switching off and
 * resetting. Waits are given an hour, so a result that is due at once but comes only by timeout
 * makes the test hang instead of pass.
 */
#include "uret/transfer/HttpClient.h"
#include "libs/httptransport/Transport.h"

#include "standins/common/HostileServer.h"
#include "standins/tracking/TrackingService.h"
#include "tests/support/SocketBuffers.h"
#include "tests/support/Wait.h"
#include "tests/support/flood/FloodingServer.h"
#include "uret/transfer/AsyncHttpResult.h"

#include <gmock/gmock.h>

namespace qv::uret {
namespace {

using namespace std::chrono_literals;
using Outcome = AsyncHttpResult::Outcome;

/// One event, [{"event":"e","properties":{"token":"t"}}].
constexpr auto validBody = "ip=1&data=W3siZXZlbnQiOiJlIiwicHJvcGVydGllcyI6eyJ0b2tlbiI6InQifX1d";
/// Longer than a test may run, so that sitting a wait out is a failure.
constexpr auto forever = 1h;

Outcome const timedOut{false, "Timeout expired"};

struct TrackingHttpClient : testing::Test
{
    // The callback and the caller share the result, so it remains valid whichever of them finishes
    // first.
    std::shared_ptr<AsyncHttpResult> post(std::string const& url)
    {
        auto result = std::make_shared<AsyncHttpResult>();
        client.post(url, validBody, asyncCompletionCallback(result));
        return result;
    }

    standins::tracking::TrackingService service;
    // Declared before the client, which holds a pointer to it and therefore has to be destroyed
    // first.
    httptransport::Transport transport;
    HttpClient client{&transport};
};

TEST_F(TrackingHttpClient, OnlyA2xxAnswerCountsAsDelivered)
{
    EXPECT_EQ(post(service.url())->waitForResult(forever), (Outcome{true, "1"}));

    service.fail(204);
    EXPECT_EQ(post(service.url())->waitForResult(forever), (Outcome{true, ""}));

    service.fail(500);
    EXPECT_EQ(post(service.url())->waitForResult(forever), (Outcome{false, "HTTP status code not in 2xx range"}));

    // Nothing is expected to listen on port 1. The failed connection must be reported as an error
    // of its own and not look like a timeout.
    auto const refused = post("http://127.0.0.1:1/")->waitForResult(forever);
    EXPECT_FALSE(refused.succeeded);
    EXPECT_NE(refused, timedOut);
}

TEST_F(TrackingHttpClient, AReplyLargerThanAMebibyteIsRefusedAndItsConnectionDropped)
{
    constexpr std::uint64_t limit = test::FloodingServer::mebibyte;
    for (auto const flood : {test::Flood::DeclaresEightGibibytes, test::Flood::NeverEnds}) {
        test::FloodingServer server{flood, 200};
        EXPECT_EQ(post(server.url())->waitForResult(forever),
                  (Outcome{false, "The reply of the tracking service is larger than 1 MiB"}));
        // The server may have sent more than the client read, as buffers on the way fill up.
        // Staying below the limit plus that amount shows that the client stopped reading.
        EXPECT_LT(server.sentWhenDone(), limit + test::FloodingServer::bytesInTransit);
    }
}

TEST_F(TrackingHttpClient, OneHugeChunkOrEndlessHeadersAreRefusedAtTheirLimit)
{
    using Kind = standins::HostileReply::Kind;
    constexpr std::uint64_t mebibyte = test::FloodingServer::mebibyte;
    struct Case
    {
        standins::HostileReply reply;
        Outcome outcome;
    };
    Outcome const tooLarge{false, "The reply of the tracking service is larger than 1 MiB"};
    // 2048 MiB less one byte is 2147483647, the largest signed 32-bit number, so a chunk size near
    // that edge is tried too.
    Case const cases[] = {
        {{Kind::OneHugeChunk, 256 * mebibyte}, tooLarge},
        {{Kind::OneHugeChunk, 2048 * mebibyte - 1}, tooLarge},
        {{Kind::EndlessHeaders}, {false, "The headers of the tracking service's reply are larger than 64 KiB"}},
        {{Kind::EndlessHeaderLine}, {false, "The headers of the tracking service's reply are larger than 64 KiB"}},
    };
    for (auto const& [reply, outcome] : cases) {
        SCOPED_TRACE(reply.chunkSize);
        standins::HostileServer server{reply};
        EXPECT_EQ(post(server.url())->waitForResult(forever), outcome);
        auto const result = std::make_shared<AsyncHttpResult>();
        client.get(server.url(), asyncCompletionCallback(result));
        EXPECT_EQ(result->waitForResult(forever), outcome);
        // The post and the get open one connection each. The delivered bytes are final only when
        // both have ended.
        ASSERT_TRUE(test::waitUntil([&] { return server.connectionsEnded() == 2; }));
        // Each of the two replies: its limit; its head, under a limit of its own, and the transport's last piece, far
        // below another mebibyte; and what the client's kernel took of the connection that nobody read.
        constexpr std::uint64_t limitAndLastPieces = 2 * mebibyte;
        EXPECT_LT(server.delivered(), 2 * (limitAndLastPieces + test::largestReceiveBuffer()));
    }
}

TEST_F(TrackingHttpClient, AnUnusableUrlEndsTheWaitAtOnce)
{
    // No request can be made from these, and the outcome reads like a timeout. It has to come
    // without sitting out the hour.
    for (auto const* url : {"nothing", "", "ftp://127.0.0.1/", "http://", "http://a/<b>"}) {
        EXPECT_EQ(post(url)->waitForResult(forever), timedOut) << url;
    }
}

TEST_F(TrackingHttpClient, SwitchingOffCancelsRequestsUntilItIsSwitchedOn)
{
    service.hold();
    auto const inFlight = post(service.url());
    // Makes sure the request has reached the service, so that switching off cancels one in flight
    // and not one still waiting to be sent.
    ASSERT_TRUE(test::waitUntil([&] { return service.postCount() == 1; }));

    client.setActive(false);
    EXPECT_EQ(inFlight->waitForResult(forever), timedOut);
    service.recover();
    EXPECT_EQ(post(service.url())->waitForResult(forever), timedOut);

    client.setActive(true);
    EXPECT_TRUE(post(service.url())->waitForResult(forever).succeeded);
    // Counts the cancelled request and the last one; the post made while the client was off did
    // not reach the service.
    EXPECT_EQ(service.postCount(), 2U);
}

TEST_F(TrackingHttpClient, NoCompletionOutlivesAReset)
{
    service.hold();
    // Each callback holds a copy of the pointer, so its use count tells whether callbacks still
    // exist.
    auto const witness = std::make_shared<int>();
    for (int i = 0; i < 3; ++i) {
        client.post(service.url(), validBody, [witness](bool, std::string const&) { ADD_FAILURE(); });
    }
    ASSERT_TRUE(test::waitUntil([&] { return service.postCount() == 3; }));

    client.cancelAndReset(std::chrono::steady_clock::now());

    // Back at 1, the count proves that the reset destroyed all three callbacks before it returned,
    // and ADD_FAILURE that none was called.
    EXPECT_EQ(witness.use_count(), 1);
    service.recover();
    EXPECT_TRUE(post(service.url())->waitForResult(forever).succeeded);
}

TEST_F(TrackingHttpClient, AResetSwitchesItOnSoThatItCanBeSwitchedOffAgain)
{
    client.setActive(false);
    client.cancelAndReset(std::chrono::steady_clock::now());
    // If the reset left the client marked as off, this call could pass for a repetition and change
    // nothing, and the post would go out.
    client.setActive(false);

    EXPECT_EQ(post(service.url())->waitForResult(forever), timedOut);
}

TEST(AsyncHttpResult, KeepsAnAnswerThatArrivesBeforeTheWait)
{
    auto const result = std::make_shared<AsyncHttpResult>();
    {
        // The inner scope destroys the callback before the second wait, so the answer must be kept
        // in the result itself. The first wait, of 0 ms, must not spoil the result for a later
        // answer.
        auto const completion = asyncCompletionCallback(result);
        EXPECT_EQ(result->waitForResult(0ms), timedOut);
        completion(true, "early");
    }
    EXPECT_EQ(result->waitForResult(forever), (Outcome{true, "early"}));
}

} // namespace
} // namespace qv::uret
