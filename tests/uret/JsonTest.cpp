/*
 * Checks the JSON form of usage events and the reading and writing of JSON files. An event's value
 * tree is converted by toJson, and the json helpers then edit the properties of the converted
 * form. The file tests provoke failures: a write cut short, files that must not be read, and
 * invalid content or names. They also fix the exact messages that callers get.
 */
#include "uret/queue/Json.h"

#include "platform/SystemLog.h"
#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/TemporaryRoot.h"
#include "uret/Event.h"
#include "uret/queue/JsonFile.h"

#include <gmock/gmock.h>

#include <sys/resource.h>

#include <csignal>
#include <limits>

namespace qv::uret {
namespace {

using testing::HasSubstr;
using testing::StrEq;
using testing::ThrowsMessage;

TEST(UsageEventJson, HoldsEveryKindOfValue)
{
    Event event("Opt out", true);
    EXPECT_EQ(toJson(event.root).serialize(), R"({"event":"Opt out","properties":{}})");

    // Merely accessing a property creates it with a blank value, which becomes null.
    event["blank"];
    // JSON has no number for infinity, so null is expected.
    event["infinite"] = std::numeric_limits<double>::infinity();
    // The largest unsigned 64-bit value shows that no digit is lost through a signed or
    // floating-point type.
    event["large"] = std::numeric_limits<std::uint64_t>::max();
    event["list"] = ValueList{Blank{}, -1, ValueMap{{"a", "b"}}};
    event["real"] = 1.5;
    event["text"] = "\"ü\"";

    EXPECT_TRUE(event.hasProperty("blank"));
    EXPECT_EQ(toJson(event.root).at("properties").serialize(),
              R"({"blank":null,"infinite":null,"large":18446744073709551615,"list":[null,-1,{"a":"b"}],)"
              R"("real":1.5,"text":"\"ü\""})");
}

TEST(UsageEventJson, PropertiesAreReplacedAndRemoved)
{
    auto event = JsonValue::parse(R"({"event":"e","properties":{"a":1,"b":2}})");

    EXPECT_TRUE(json::setProperty(event, "a", "new"));
    json::removeProperty(event, "b");
    json::removeProperty(event, "missing");

    EXPECT_EQ(event.serialize(), R"({"event":"e","properties":{"a":"new"}})");
}

TEST(UsageEventJson, WhatIsNoEventIsLeftAlone)
{
    // A value counts as an event only with a non-empty text as its name and an object as its
    // properties. The texts are already in serialised form, so the comparison at the end detects
    // any change.
    for (std::string const text : {R"({"event":"","properties":{"a":1}})", R"({"event":1,"properties":{"a":1}})",
                                   R"({"event":"e"})", R"({"event":"e","properties":[]})", "[]", "null"}) {
        SCOPED_TRACE(text);
        auto value = JsonValue::parse(text);
        JsonValue property;

        EXPECT_FALSE(json::getProperty(value, "a", property));
        EXPECT_FALSE(json::setProperty(value, "b", 2));
        json::removeProperty(value, "a");
        EXPECT_EQ(value.serialize(), text);
    }
}

TEST(JsonFile, AFailedWriteLeavesNeitherTheOldContentNorHalfOfTheNew)
{
    test::TemporaryRoot root;
    auto const file = test::writeFile(root / "cache", "[1]");
    rlimit usual{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &usual), 0);
    // Only the soft limit is lowered; with the hard limit kept, the usual value can be set again
    // afterwards.
    rlimit const fourBytes{4, usual.rlim_max};
    // By default this signal ends the process when a write exceeds the limit. Ignored, it lets the
    // write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);

    ::setrlimit(RLIMIT_FSIZE, &fourBytes);
    // The text has 7 bytes and only 4 fit, so a plain write would leave "[2,3" in the file.
    writeJsonToFile(file, JsonValue::parse("[2,3,4]"));
    ::setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_EQ(test::readFile(file), "");
}

TEST(JsonFile, RefusesWhatIsNoRegularFileOrTooLargeUnreadAndLogsIt)
{
    constexpr std::uint64_t limit = 1024;
    for (auto const& inTheWay : test::filesInTheWay()) {
        SCOPED_TRACE(inTheWay.kind);
        test::TemporaryRoot root;
        auto const file = root / "uret_cache";
        inTheWay.make(file, limit);
        // Only the time matters here, so an exception is as good as a result.
        auto const read = [&] {
            try {
                static_cast<void>(readJsonFromFile(file, limit));
            } catch (std::exception const&) {
            }
        };
        // A read that blocks would block again in the checks below, so the loop goes on with the
        // next kind of file.
        if (!test::returnsInTime(read)) {
            ADD_FAILURE() << "The file was not read";
            continue;
        }

        EXPECT_THAT([&] { return readJsonFromFile(file, limit); },
                    ThrowsMessage<std::runtime_error>(HasSubstr(inTheWay.refusal)));
        // Besides the exception, the refusal has to leave a line in the system log that names the
        // file.
        EXPECT_THAT(test::readFile(platform::systemLogFile()), HasSubstr(file.string() + " not read: it"));
    }
}

TEST(JsonFile, SaysWhyAFileCannotBeUsed)
{
    test::TemporaryRoot root;
    auto const missing = root / "missing";
    auto const cutOff = test::writeFile(root / "cut off", "[1,");

    EXPECT_THAT([&] { return readJsonFromFile(missing, 16); },
                ThrowsMessage<std::invalid_argument>(StrEq("file: " + missing.string() + " does not exist.")));
    // The 3 bytes are within the limit of 16, so it is the cut-off content that is refused and not
    // the size.
    EXPECT_THAT([&] { return readJsonFromFile(cutOff, 16); },
                ThrowsMessage<std::runtime_error>(StrEq("stream: contains invalid data.")));
    EXPECT_THAT([] { writeJsonToFile("relative", {}); },
                ThrowsMessage<std::invalid_argument>(StrEq("relative is not a valid filename.")));
}

} // namespace
} // namespace qv::uret
