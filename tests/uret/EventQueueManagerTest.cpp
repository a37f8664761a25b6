/*
 * Drives the event queue from enqueueing to taking events out, and through its offline cache.
 * Super properties are merged into an event when it is enqueued; pop then hands the events on,
 * while storeCache and restoreCache carry them to another queue through a file. The tests compare
 * serialised text or event names, so order and exact content count.
 */
#include "uret/queue/EventQueueManager.h"

#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <gmock/gmock.h>

namespace qv::uret {
namespace {

using testing::ElementsAre;

std::vector<std::string> takeAll(EventQueueManager& queue)
{
    std::vector<std::string> payloads;
    for (auto const& item : queue.pop(100)) {
        payloads.push_back(item.payload.serialize());
    }
    return payloads;
}

TEST(EventQueueManager, SuperPropertiesFillOnlyWhatTheEventLeavesOpen)
{
    EventQueueManager queue;
    // Fails the test if a dynamic property is computed although its value would not be used.
    auto const unwanted = [](void*) -> Value { throw std::logic_error("must not be evaluated"); };
    queue.addSuperProperty("own", "super");
    queue.addDynSuperProperty("own too", unwanted);
    // Each of the two names is registered once as static and once as dynamic, in both orders; the
    // later registration has to win.
    queue.addDynSuperProperty("now static", unwanted);
    queue.addSuperProperty("now static", 1);
    queue.addSuperProperty("now dynamic", 1);
    queue.addDynSuperProperty("now dynamic", [](void* tag) -> Value { return *static_cast<int*>(tag); });
    Event event("e", true);
    event["own"] = "mine";
    event["own too"] = "mine";
    int tag = 7;

    queue.enqueue(event, &tag, true, {});
    // With false as the third argument no super properties are added. The dynamic one must not
    // even be evaluated, as it would dereference the null tag.
    queue.enqueue(Event("bare", true), nullptr, false, {});

    EXPECT_THAT(takeAll(queue), ElementsAre(R"({"event":"e","properties":{"Was cached":0,"now dynamic":7,)"
                                            R"("now static":1,"own":"mine","own too":"mine"}})",
                                            R"({"event":"bare","properties":{"Was cached":0}})"));
}

TEST(EventQueueManager, TheCacheDropsARunThatWouldLoseItsBeginning)
{
    struct Case
    {
        std::size_t limit;
        std::string runs; // One letter for each event; "0" has no run.
        std::string kept;
    };
    // The limit keeps the newest events, then a run that lost its first event goes entirely. With
    // limit 3, "ABBCC" is cut to "BCC"; the first B is gone, so only "CC" stays. Events without a
    // run are merely cut to the limit.
    for (auto const& [limit, runs, kept] : {Case{2, "AAAB", "B"}, Case{2, "ABBB", ""}, Case{2, "000", "00"},
                                            Case{3, "AABBB", "BBB"}, Case{3, "ABBCC", "CC"}, Case{3, "AAA", "AAA"}}) {
        SCOPED_TRACE(runs);
        EventQueueManager queue;
        queue.configureOfflineCache("/unused", limit);
        for (auto const run : runs) {
            Event event(std::string(1, run).c_str(), true);
            if (run != '0') {
                // The sum does not fit into 32 bits, so the runs are told apart only if the whole
                // 64-bit number is kept.
                event["Session ID"] = std::int64_t{4'000'000'000} + run;
            }
            queue.enqueue(event, nullptr, false, {});
        }

        std::string actual;
        for (auto const& event : queue.clearQueueAndPrepareCache()) {
            actual += event.at("event").as_string();
        }
        EXPECT_EQ(actual, kept);
        EXPECT_TRUE(queue.empty());
    }
}

TEST(EventQueueManager, CacheableEventsComeBackMarkedAndOtherwiseUnchanged)
{
    test::TemporaryRoot root;
    EventQueueManager first;
    first.configureOfflineCache(root / "cache", 10);
    first.addSuperProperty("run", 1);
    // Only "a" and "b" can come back: "fleeting" is marked as not cacheable, and the third event
    // has no name.
    for (auto const& event : {Event("a", true), Event("fleeting", false), Event("", true), Event("b", true)}) {
        first.enqueue(event, nullptr, true, {});
    }
    first.storeCache();

    EventQueueManager second;
    second.configureOfflineCache(root / "cache", 10);
    // Restored events keep the properties of their first queue, so "later" must not appear in
    // them.
    second.addSuperProperty("later", 2);
    second.restoreCache();

    EXPECT_THAT(takeAll(second), ElementsAre(R"({"event":"a","properties":{"Was cached":1,"run":1}})",
                                             R"({"event":"b","properties":{"Was cached":1,"run":1}})"));
}

TEST(EventQueueManager, ADamagedCacheRestoresNothingAndIsReplaced)
{
    test::TemporaryRoot root;
    // The samples cover empty, cut off, wrongly shaped and binary content, and nesting 100,000
    // levels deep. The explicit length 3 keeps the bytes after the embedded null.
    for (std::string const& damage :
         {std::string(), std::string(R"([{"event":"e","prop)"), std::string(R"({"event":"e","properties":{}})"),
          std::string(R"([1,null,{"event":"e"}])"), std::string("\xff\0\xfe", 3), std::string(100'000, '[')}) {
        SCOPED_TRACE(damage.substr(0, 40));
        EventQueueManager queue;
        queue.configureOfflineCache(test::writeFile(root / "cache", damage), 10);

        queue.restoreCache();
        EXPECT_TRUE(queue.empty());
        // Storing the empty queue has to overwrite the damaged file with a valid empty list.
        queue.storeCache();
        EXPECT_EQ(test::readFile(root / "cache"), "[]");
    }
}

} // namespace
} // namespace qv::uret
