#include "uret/Uret.h"
#include "libs/httptransport/Transport.h"

#include "libs/qvlibs/gp/Application.h"
#include "platform/SystemFacts.h"
#include "platform/SystemLog.h"
#include "platform/process/ChildProcess.h"
#include "standins/tracking/TrackingService.h"
#include "tests/support/Files.h"
#include "tests/support/PropertyListFiles.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"
#include "tests/uret/Preferences.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>

namespace qv::uret {
namespace {

using nlohmann::json;
using testing::ElementsAre;
using testing::IsEmpty;

/// The library's state is process-wide, so each of these cases needs the process of its own that CTest gives it.
struct UsageTracking : testing::Test
{
    UsageTracking()
    {
        service.pointApplicationHere();
        configureOfflineCache(root / "cache", 1500);
        setAutomaticEndEvent(false);
    }

    // Applies to every case of the fixture: whatever the service objected to during the test makes
    // it fail.
    ~UsageTracking() override { EXPECT_THAT(service.violations(), IsEmpty()); }

    void start(ApplicationFlavour flavour = ApplicationFlavour::Productive)
    {
        init("Own", {1, 13, 2, 135}, flavour, true, transport);
    }

    // Events arrive from other threads, so a test waits for their number. More than the given
    // count also satisfies it; exact lists are compared separately.
    [[nodiscard]] bool arrived(std::size_t count) const
    {
        return test::waitUntil([&] { return service.events().size() >= count; });
    }

    [[nodiscard]] json lastProperties() const { return service.events().back().at("properties"); }

    // The cache is read straight from its file, so a test calls this after deInit.
    [[nodiscard]] std::vector<std::string> cachedNames() const
    {
        std::vector<std::string> names;
        for (auto const& event : json::parse(test::readFile(root / "cache"))) {
            names.push_back(event.at("event"));
        }
        return names;
    }

    // Members are destroyed in reverse order: the transport goes first, then the service, and the
    // folder with the cache last.
    test::TemporaryRoot root;
    standins::tracking::TrackingService service;
    httptransport::Transport transport;
};

TEST_F(UsageTracking, EventsDescribeTheRunTheApplicationAndTheMachine)
{
    constexpr std::uint64_t mib = 1024 * 1024;
    // The odd values show that units are rounded down: 2,999,999,999 becomes 2999 MHz, and 4096
    // MiB plus 5 bytes becomes 4096. The 2 CPU packs expected below match 8 / 4.
    platform::overrideSystemFacts(platform::SystemFacts{{11, 2, 3, "arm64"},
                                                        "NoteBook9,1",
                                                        {"Chip", 2'999'999'999, 8, 16, 4},
                                                        4096 * mib + 5,
                                                        {{{"G", 512 * mib}}, 4, 1}});
    QV::GP::Application::setName("Portavo");
    auto const before = std::time(nullptr);

    start();
    ASSERT_TRUE(arrived(2));
    deInit();

    auto properties = lastProperties();
    // The first event announces the alias under which the later ones are sent, so both must name
    // the same identifier.
    EXPECT_EQ(properties["distinct_id"], service.events().front()["properties"]["alias"]);
    EXPECT_EQ(properties["URET machine id"], preferences("Shared").get<std::string>("uret-machine-id").value());
    EXPECT_GE(properties["time"].get<std::time_t>(), before);
    EXPECT_LE(properties["Disk free (GiB)"].get<double>(), properties["Disk total (GiB)"].get<double>());
    for (auto const* varying : {"distinct_id", "URET machine id", "Session ID", "time", "Disk count", "Disk free (GiB)",
                                "Disk total (GiB)", "Time since app start (seconds)"}) {
        // Erasing returns 1 only if the property was there. Values that differ between machines or
        // runs are thus checked for presence and then taken out of the comparison.
        EXPECT_EQ(properties.erase(varying), 1U) << varying;
    }
    // The remaining properties are compared as a whole, so an additional property fails the test
    // just as an absent one does.
    EXPECT_EQ(properties, json::parse(R"json({
        "Abnormal termination": 0, "Was cached": 0, "token": "a9c3e51d07f28b46c1e9a7d350f6b82e",
        "Hashing": "machine", "URET version": "1.3.4",
        "App name": "Portavo", "App flavour": "Productive", "App architecture": "x64",
        "App version major": 1, "App version minor": 13, "App version micro": 2, "App version build": 135,
        "OS name": "osx", "OS architecture": "armv8",
        "OS version major": 11, "OS version minor": 2, "OS version micro": 3, "OS version build": 0,
        "Device type": "Laptop", "Model identifier": "NoteBook9,1", "RAM size (MiB)": 4096,
        "CPU name": "Chip", "CPU speed (MHz)": 2999, "CPU packs": 2, "CPU physical cores": 8, "CPU logical cores": 16,
        "GPU count": 1, "GPU names": ["G"], "GPU memory sizes (MiB)": [512],
        "OpenGL version major": 4, "OpenGL version minor": 1
    })json"));
}

TEST_F(UsageTracking, ABetaReportsToTheTestProject)
{
    // Stored before the start. The other token would be reported if the flavour did not select the
    // project.
    store("Own", "uret-test-project-token", "test");

    start(ApplicationFlavour::Beta);
    ASSERT_TRUE(arrived(2));
    deInit();

    EXPECT_EQ(lastProperties()["token"], "test");
    EXPECT_EQ(lastProperties()["App flavour"], "Beta");
}

TEST_F(UsageTracking, WhatAnOutageHeldBackComesOnceWithTheNextRun)
{
    service.fail(503);
    setAutomaticEndEvent(true);
    start();
    enqueue({"kept", true}, nullptr);
    enqueue({"fleeting", false}, nullptr);
    // With the service failing, the first run ends with its events undelivered, and the cacheable
    // ones go into the cache file.
    deInit();

    service.recover();
    setAutomaticEndEvent(false);
    start();
    // Four events come from the cache and one from the new run. "fleeting" is not cacheable, and
    // the alias is not sent a second time.
    ASSERT_TRUE(arrived(5));
    deInit();

    EXPECT_THAT(service.eventNames(),
                ElementsAre("$create_alias", "Application start", "kept", "Application end", "Application start"));
    auto const cached = service.events().at(2).at("properties");
    EXPECT_EQ(cached["Was cached"], 1);
    // The cached event keeps the session of the run it came from.
    EXPECT_NE(cached["Session ID"], lastProperties()["Session ID"]);
    EXPECT_THAT(cachedNames(), IsEmpty());
}

TEST_F(UsageTracking, QuittingInTheMiddleOfSendingLosesAndDoublesNothing)
{
    // Room for more than the 4002 events of this test, so that the cache limit cannot drop one.
    configureOfflineCache(root / "cache", 5000);
    std::vector<std::string> expected{"$create_alias"};
    for (int i = 0; i < 4000; ++i) {
        // emplace_back returns the new string, so the same name is expected and enqueued. This
        // happens before the start, yet the alias has to come first.
        enqueue({expected.emplace_back(std::to_string(i)).c_str(), true}, nullptr);
    }
    expected.emplace_back("Application start");
    start();
    // More than two posts mean that sending is under way, with a good part of the events probably
    // still queued.
    ASSERT_TRUE(test::waitUntil([&] { return service.postCount() > 2; }));

    deInit();

    auto names = service.eventNames();
    // Sent names followed by cached ones must give the full list in order. A lost event would
    // leave a gap, and one both sent and cached would appear twice.
    std::ranges::copy(cachedNames(), std::back_inserter(names));
    EXPECT_EQ(names, expected);
}

TEST_F(UsageTracking, QuittingGivesUpOnAnAnswerThatDoesNotComeAndKeepsTheBatch)
{
    start();
    ASSERT_TRUE(arrived(2));
    enqueue({"answered", true}, nullptr);
    ASSERT_TRUE(arrived(3));
    // Holding starts only after the third event has arrived, so that just the next batch goes
    // without an answer.
    service.hold();
    enqueue({"unanswered", true}, nullptr);
    ASSERT_TRUE(arrived(4));

    deInit();

    // The service has seen the event, but without an answer it does not count as delivered and is
    // kept for the next run.
    EXPECT_THAT(cachedNames(), ElementsAre("unanswered"));
}

TEST_F(UsageTracking, ACrashIsReportedByTheNextRunOnly)
{
    // The mark is what a run leaves behind when it ends without deInit.
    store("Own", "uret-init", 1);

    // The first run finds the mark and reports 1. It ends properly, so the second one reports 0.
    for (auto const expected : {1, 0}) {
        start();
        EXPECT_EQ(makeStartEvent()["Abnormal termination"], Value(expected));
        deInit();
    }
}

TEST_F(UsageTracking, OptingOutSendsOneLastEventAndIsRemembered)
{
    start();
    setApplicationOptIn(false);
    // The repeated call must not send a second "Opt out" event.
    setApplicationOptIn(false);
    enqueue({"private", true}, nullptr);
    ASSERT_TRUE(arrived(3));
    // Even with the automatic end event on, nothing may be sent or cached after opting out.
    setAutomaticEndEvent(true);
    deInit();

    start();
    EXPECT_FALSE(isApplicationOptedIn());
    deInit();

    EXPECT_THAT(service.eventNames(), ElementsAre("$create_alias", "Application start", "Opt out"));
    EXPECT_THAT(cachedNames(), IsEmpty());
    // The choice is stored for this application only; the shared domain remains untouched.
    EXPECT_EQ(preferences("Own").get<std::int64_t>("uret-allow-transfer"), 0);
    EXPECT_FALSE(preferences("Shared").value("uret-allow-transfer"));
}

TEST_F(UsageTracking, AChoiceThatCannotBeStoredIsLogged)
{
    // The preference file holds content that the library cannot read. It must not be overwritten,
    // even though the choice is then lost.
    auto const unreadable = test::propertyListOfContainers(10'001);
    test::writeFile(preferences("Own").file(), unreadable);
    start();
    setApplicationOptIn(false);
    deInit();

    EXPECT_EQ(test::readFile(preferences("Own").file()), unreadable);
    EXPECT_THAT(test::readFile(platform::systemLogFile()),
                testing::HasSubstr("Could not store uret-allow-transfer in com.velmora.Own"));
}

TEST_F(UsageTracking, TheOwnChoiceWinsOverTheSharedOne)
{
    // Does a complete run each time, so the choice is read from the preferences anew.
    auto const optedInNextRun = [this] {
        start();
        auto const optedIn = isApplicationOptedIn();
        deInit();
        return optedIn;
    };

    EXPECT_TRUE(optedInNextRun());
    store("Shared", "uret-allow-transfer", 0);
    EXPECT_FALSE(optedInNextRun());
    // The shared 0 stays in place from here on. Neither a text nor the number 2 counts as consent,
    // so only an own value of 1 opts in again.
    store("Own", "uret-allow-transfer", "not a number");
    EXPECT_FALSE(optedInNextRun());
    store("Own", "uret-allow-transfer", 1);
    EXPECT_TRUE(optedInNextRun());
    store("Own", "uret-allow-transfer", 2);
    EXPECT_FALSE(optedInNextRun());
}

TEST(UsageTrackingDeathTest, ExitingWithoutDeInitEndsCleanlyAndCountsAsACrash)
{
    test::TemporaryRoot root;
    // In a process of its own, since a fork would leave its threads behind.
    platform::ChildProcess service(PROGRAM_STANDIN_TRACKING_PROGRAM, {"--point-application-here"});
    // Reading a line makes the test wait for the program before the run begins; without one it
    // stops here.
    ASSERT_TRUE(service.readLine());
    auto const runAndExit = [] {
        // In the child, since a fork has none of the parent's threads; the exit leaves it running.
        httptransport::Transport transport;
        init("Own", {}, ApplicationFlavour::Productive, false, transport);
        // The stored configuration shows that the library's background work has begun and a
        // download has been completed before the process exits. If it does not come in time, the
        // exit code reports it.
        auto const running = test::waitUntil([] { return preferences("Own").value("uret-configuration").has_value(); });
        std::exit(running ? EXIT_SUCCESS : EXIT_FAILURE);
    };

    EXPECT_EXIT(runAndExit(), testing::ExitedWithCode(EXIT_SUCCESS), "");

    // The child worked in the same temporary root, so its mark is visible here. It is still 1
    // because deInit was not called, and the next run would report an abnormal termination.
    EXPECT_EQ(preferences("Own").get<std::int64_t>("uret-init"), 1);
}

} // namespace
} // namespace qv::uret
