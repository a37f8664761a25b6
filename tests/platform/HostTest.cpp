#include "platform/SystemFacts.h"
#include "platform/SystemLog.h"
#include "platform/Thread.h"
#include "platform/files/Files.h"
#include "platform/process/Process.h"
#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <sched.h>

namespace qv::platform {
namespace {

namespace fs = boost::filesystem;

TEST(CopyDirectory, KeepsModesTimesAndLinks)
{
    test::TemporaryRoot const root;
    auto const program = test::writeFile(root / "A.app/Contents/program", "code");
    fs::permissions(program, fs::owner_all | fs::group_read);
    fs::last_write_time(program, 1'000'000);
    fs::create_symlink("../nowhere", root / "A.app/link");
    test::writeFile(root / "outside/program", "untouched");
    fs::create_directory(root / "B.app");
    fs::create_symlink(root / "outside", root / "B.app/Contents");

    ASSERT_TRUE(copyDirectory(root / "A.app", root / "B.app"));

    auto const copy = root / "B.app/Contents/program";
    EXPECT_EQ(readFile(copy), "code");
    EXPECT_EQ(fs::status(copy).permissions(), fs::owner_all | fs::group_read);
    EXPECT_EQ(fs::last_write_time(copy), 1'000'000);
    EXPECT_EQ(fs::read_symlink(root / "B.app/link"), "../nowhere");
    EXPECT_EQ(readFile(root / "outside/program"), "untouched");

    EXPECT_TRUE(copyDirectory(program, root / "single"));
    EXPECT_FALSE(copyDirectory(root / "missing", root / "C.app"));
    EXPECT_FALSE(copyDirectory(root / "A.app", root / "A.app/Contents/inner"));
}

TEST(StartDetached, RunsInASessionOfItsOwnAndReportsAFailedStart)
{
    test::TemporaryRoot const root;
    auto const output = root / "output";
    constexpr auto script = R"(read -r pid _ _ _ _ session _ </proc/$$/stat; echo "$((pid - session)) $1" >"$0")";

    ASSERT_TRUE(startDetached("/bin/sh", {"-c", script, output.string(), "a $b"}));
    EXPECT_TRUE(test::waitUntil([&] { return readFile(output) == "0 a $b\n"; }));

    EXPECT_FALSE(startDetached(root / "missing", {}));
    EXPECT_FALSE(startDetached(output, {}));
}

TEST(Thread, LongNamesAreCutAndOverlongOnesRefused)
{
    std::thread([] {
        EXPECT_TRUE(setCurrentThreadName(std::string(63, 'a')));
        EXPECT_FALSE(setCurrentThreadName(std::string(64, 'b')));
        EXPECT_EQ(currentThreadName(), std::string(15, 'a'));
        EXPECT_FALSE(lowerThreadPriority(currentThread()));
        EXPECT_EQ(::sched_getscheduler(0), SCHED_BATCH);
    }).join();
}

TEST(SystemFacts, DescribeTheHostUnlessOverridden)
{
    auto facts = systemFacts();
    EXPECT_THAT(facts.operatingSystem, testing::FieldsAre(10, 15, 7, "x86_64", false));
    EXPECT_GT(facts.processor.physicalCores, 0);
    EXPECT_GE(facts.processor.logicalCores, facts.processor.physicalCores);
    EXPECT_GT(facts.memoryBytes, 0);

    facts.operatingSystem.processTranslated = true;
    overrideSystemFacts(facts);
    EXPECT_TRUE(systemFacts().operatingSystem.processTranslated);
    overrideSystemFacts(std::nullopt);
    EXPECT_FALSE(systemFacts().operatingSystem.processTranslated);
}

TEST(SystemLog, HoldsOneLineForEachEntry)
{
    test::TemporaryRoot const root;
    writeSystemLog(LogPriority::Error, "first\nforged");
    writeSystemLog(LogPriority::Notice, "second");
    EXPECT_THAT(test::readFile(root / "var/log/system.log"),
                testing::MatchesRegex("[^\n]* <Error>: first\\\\nforged\n[^\n]* <Notice>: second\n"));
}

TEST(SystemLog, WaitsForNothingInTheLogsPlace)
{
    for (auto const& inTheWay : test::filesInTheWay()) {
        SCOPED_TRACE(inTheWay.kind);
        test::TemporaryRoot const root;
        auto const log = root / "var/log/system.log";
        boost::filesystem::create_directories(log.parent_path());
        inTheWay.make(log, 0);

        EXPECT_TRUE(test::returnsInTime([] { writeSystemLog(LogPriority::Error, "out of tune"); }));
    }
}

} // namespace
} // namespace qv::platform
