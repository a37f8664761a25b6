#include "uret/transfer/WorkerThread.h"
#include "libs/httptransport/Transport.h"

#include "standins/tracking/TrackingService.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"
#include "uret/Identity.h"
#include "uret/transfer/HttpClient.h"

#include <gmock/gmock.h>

#include <future>

namespace qv::uret {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Clock = WorkerThread::Clock;
using Outcome = AsyncHttpResult::Outcome;

struct TrackingWorker : testing::Test
{
    TrackingWorker()
    {
        service.pointApplicationHere();
        cfg::updateIfNewer({service.url(), "", 0});
    }

    ~TrackingWorker() override
    {
        service.recover();
        worker.stop(Clock::now());
        EXPECT_THAT(service.violations(), IsEmpty());
    }

    /// Queues an event without waking the worker.
    std::future<Outcome> add(std::string const& name, bool cacheable = true)
    {
        auto const outcome = std::make_shared<std::promise<Outcome>>();
        queue.enqueue(Event(name.c_str(), cacheable), nullptr, true, [outcome](bool delivered, auto const& response) {
            outcome->set_value({delivered, response});
        });
        return outcome->get_future();
    }

    test::TemporaryRoot root;
    standins::tracking::TrackingService service;
    httptransport::Transport transport;
    HttpClient client{&transport};
    EventQueueManager queue;
    WorkerThread worker{queue, client};
};

TEST_F(TrackingWorker, SendsTheAliasOnceAndThenBatchesOfFiftyInOrder)
{
    std::vector<std::string> expected{"$create_alias"};
    std::future<Outcome> last;
    for (int i = 0; i < 120; ++i) {
        last = add(expected.emplace_back(std::to_string(i)));
    }

    worker.start();

    EXPECT_EQ(last.get(), (Outcome{true, "1"}));
    EXPECT_EQ(service.eventNames(), expected);
    auto const payloads = service.payloads();
    ASSERT_EQ(payloads.size(), 4U);
    EXPECT_THAT((std::array{payloads[1].size(), payloads[2].size(), payloads[3].size()}), ElementsAre(50, 50, 20));

    auto const& alias = payloads[0].at("properties");
    EXPECT_EQ(alias.size(), 3U);
    EXPECT_EQ(alias.at("alias"), ident::generateTrackingUserId().distinctId);
    EXPECT_THAT(alias.at("distinct_id").get<std::string>(), testing::MatchesRegex("ALIAS[0-9a-f-]{36}"));
}

TEST_F(TrackingWorker, AFailedBatchPutsItsCacheableEventsBackAndPauses)
{
    auto first = add("first");
    worker.start();
    ASSERT_TRUE(first.get().succeeded);
    worker.stop(Clock::now());
    service.fail(500);
    auto kept = add("kept");
    auto fleeting = add("fleeting", false);

    worker.start();

    Outcome const failure{false, "HTTP status code not in 2xx range"};
    EXPECT_EQ(kept.get(), failure);
    EXPECT_EQ(fleeting.get(), failure);
    worker.stop(Clock::now());
    EXPECT_EQ(service.postCount(), 3U);
    auto const left = queue.pop(10);
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].payload.serialize(), R"({"event":"kept","properties":{"Was cached":0}})");
}

TEST_F(TrackingWorker, ANewEventEndsThePauseAndNoBatchOvertakesTheAlias)
{
    service.fail(503);
    add("before");
    worker.start();
    ASSERT_TRUE(test::waitUntil([&] { return service.postCount() == 1; }));

    service.recover();
    auto after = add("after");
    worker.wake();

    EXPECT_TRUE(after.get().succeeded);
    EXPECT_THAT(service.eventNames(), ElementsAre("$create_alias", "before", "after"));
}

TEST_F(TrackingWorker, EventsWaitForThePermissionToTransfer)
{
    worker.setTransferAllowed(false);
    auto waiting = add("waiting");
    worker.start();
    worker.stop(Clock::now() + test::deadline);
    EXPECT_EQ(service.postCount(), 0U);

    worker.start();
    worker.setTransferAllowed(true);
    EXPECT_TRUE(waiting.get().succeeded);
}

TEST_F(TrackingWorker, StoppingSendsWhatIsLeftUntilTheDeadline)
{
    service.fail(503);
    add("left");
    worker.start();
    ASSERT_TRUE(test::waitUntil([&] { return service.postCount() == 1; }));
    service.recover();

    worker.stop(Clock::now() + test::deadline);

    EXPECT_THAT(service.eventNames(), ElementsAre("$create_alias", "left"));
}

TEST_F(TrackingWorker, RecoversFromAStoredUrlThatCannotBeParsed)
{
    cfg::updateIfNewer({"http://a/<b>", "", 0});
    add("patient");
    worker.start();
    ASSERT_TRUE(test::waitUntil([&] { return cfg::loadTrackingServiceEndpointConfiguration().url == service.url(); }));

    worker.wake();

    EXPECT_TRUE(test::waitUntil([&] { return service.events().size() == 2; }));
}

TEST_F(TrackingWorker, ASlowServiceDoesNotHoldUpNewEvents)
{
    service.hold();
    add("first");
    worker.start();
    ASSERT_TRUE(test::waitUntil([&] { return service.postCount() == 1; }));

    auto second = add("second");
    worker.wake();
    service.recover();

    // Had the calls waited for the transfer, it would have timed out and the alias would have been sent again.
    EXPECT_TRUE(second.get().succeeded);
    EXPECT_THAT(service.eventNames(), ElementsAre("$create_alias", "first", "second"));
}

} // namespace
} // namespace qv::uret
