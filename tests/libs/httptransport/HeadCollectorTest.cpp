#include "libs/httptransport/HeadCollector.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace qv::httptransport {

namespace {

using Step = HeadCollector::Step;

/// Feeds the lines until one of them ends the head, and returns that step.
Step feedAll(HeadCollector& collector, std::vector<std::string> const& lines)
{
    for (auto const& line : lines) {
        if (auto const step = collector.feed(line); step != Step::More) {
            return step;
        }
    }
    return Step::More;
}

TEST(HeadCollector, GathersTheFinalHeadPastInterimOnesAndCleansItsFields)
{
    HeadCollector collector;
    auto const step = feedAll(collector, {"HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/1.1 404  Not Found \r\n",
                                          "ETag: \"a\rb\"\r\n", "X-Folded: one\r\n", "\t two\r\n", "no colon\r\n",
                                          "Bad\rName: x\r\n", ": nameless\r\n", "\r\n"});

    ASSERT_EQ(step, Step::Complete);
    auto const head = collector.take();
    EXPECT_EQ(head.status, 404);
    EXPECT_EQ(head.reason, "Not Found");
    EXPECT_THAT(head.headers, testing::ElementsAre(Header{"ETag", "\"a b\""}, Header{"X-Folded", "one two"}));
    // What follows the head, trailers of a chunked body, is counted and dropped.
    EXPECT_EQ(collector.feed("X-Trailer: t\r\n"), Step::More);
}

TEST(HeadCollector, StopsAtItsLimitAndAtALineThatIsNoStatusLine)
{
    HeadCollector endless;
    ASSERT_EQ(endless.feed("HTTP/1.1 200 OK\r\n"), Step::More);
    std::string const line = "X-Padding: " + std::string(1000, 'h') + "\r\n";
    auto step = Step::More;
    std::size_t fed = 0;
    while (step == Step::More) {
        step = endless.feed(line);
        fed += line.size();
    }
    EXPECT_EQ(step, Step::TooLarge);
    EXPECT_LE(fed, HeadCollector::limit + line.size());
    EXPECT_EQ(endless.feed("\r\n"), Step::TooLarge);

    for (auto const* statusLine : {"HTTP/1.1 2OO OK\r\n", "HTTP/1.1 099 Low\r\n", "HTTP/1.1 2000\r\n", "hello\r\n"}) {
        HeadCollector collector;
        EXPECT_EQ(collector.feed(statusLine), Step::Malformed) << statusLine;
    }
}

} // namespace

} // namespace qv::httptransport
