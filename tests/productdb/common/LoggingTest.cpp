#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/storage/FileStream.h"
#include "libs/qvlibs/gp/system/Registry2.h"
#include "productdb/common/EnginePreferences.h"
#include "productdb/common/StandardLogger.h"
#include "productdb/common/SupportsLogging.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/enginelog/EngineLog.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <latch>
#include <thread>

namespace QV::FY3 {
namespace {

using namespace testing;

class Logging : public Test
{
protected:
    ~Logging() override { logger.deInit(); }

    std::vector<std::string> records(std::string const& header = "") const
    {
        return qv::test::readEngineLog(file, header, EnginePreferences::s_defaultLogKey);
    }

    qv::test::TemporaryRoot root;
    boost::filesystem::path file = root / "fy3.log";
    StandardLogger& logger = StandardLogger::get();
    SupportsLogging source;
};

TEST_F(Logging, WritesAPlainHeaderThenScrambledRecordsUpToItsLevel)
{
    ASSERT_TRUE(logger.init(GP::FileName(file), eLogCall, "Engine\n\n"));
    source.log("broken", eLogError);
    source.log(std::string("odd\n[forged]\x1b[2K\0hidden", 23), eLogWarning);
    source.logFormatted(eLogCall, "call {}", 7);
    source.log("too fine", eLogStep);
    source.log("", eLogError);
    SupportsLogging(1).log("too fine with its offset", eLogCall);
    logger.deInit();
    source.log("too late", eLogError);

    EXPECT_THAT(qv::test::readFile(file), AllOf(StartsWith("Engine\n\n"), Not(HasSubstr("broken"))));
    EXPECT_THAT(records("Engine\n\n"),
                ElementsAre(MatchesRegex(R"(\[[0-9]{4}-[A-Z][a-z]{2}-[0-9]{2} [0-9:]{8}\] \[\w+\]  ERROR: broken)"),
                            EndsWith(R"(]    WARNING: odd\n[forged]\x1b[2K)"), EndsWith("]        call 7"),
                            "\n\n[End of log]"));
}

TEST_F(Logging, StartsOnceAndOnlyWithALevelAndAFile)
{
    EXPECT_TRUE(logger.init(GP::FileName(file), eLogOff, ""));
    EXPECT_FALSE(exists(file));
    EXPECT_FALSE(logger.init(GP::FileName(root / "missing/fy3.log"), eLogError, ""));
    EXPECT_EQ(logger.getLogLevel(), eLogOff);

    ASSERT_TRUE(logger.init(GP::FileName(file), eLogWarning, ""));
    EXPECT_TRUE(logger.init(GP::FileName(root / "second.log"), eLogTrace, ""));
    EXPECT_EQ(logger.getLogLevel(), eLogWarning);
    EXPECT_FALSE(exists(root / "second.log"));

    logger.deInit();
    ASSERT_TRUE(logger.init(GP::FileName(file), eLogWarning, ""));
    EXPECT_THAT(records(), IsEmpty());
}

TEST_F(Logging, TakesItsKeyFromThePreferences)
{
    using namespace GP::Registry2;
    tKey domain;
    ASSERT_TRUE(domain.open("com.velmora.Mosswick", eModeWrite | eModeCreate | eModeUser));
    ASSERT_TRUE(domain.setValueString("LogKey", "another"));

    ASSERT_TRUE(logger.init(GP::FileName(file), eLogError, ""));
    source.log("broken", eLogError);

    EXPECT_THAT(qv::test::readEngineLog(file, "", "another"), ElementsAre(EndsWith("ERROR: broken")));
}

TEST_F(Logging, WritesIntoAContainerItem)
{
    GP::FileName item(root / "logs.qvcnt");
    item.setSubPath("<fy3.log");
    ASSERT_TRUE(logger.init(item, eLogError, "Engine"));
    logger.deInit();

    GP::FileStream stream;
    ASSERT_TRUE(stream.open(item, GP::eAccessRead));
    std::string content(stream.getSize(), '\0');
    ASSERT_EQ(stream.read(content.data(), content.size()), content.size());
    qv::test::writeFile(file, content);
    EXPECT_THAT(records("Engine"), ElementsAre("\n\n[End of log]"));
}

TEST_F(Logging, StoppingWhileThreadsLogLeavesWholeRecordsAndTheEndLast)
{
    constexpr int threadCount = 4;
    ASSERT_TRUE(logger.init(GP::FileName(file), eLogError, ""));
    std::latch logging(threadCount);
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < threadCount; ++thread) {
            threads.emplace_back([&](std::stop_token const& stop) {
                source.log("busy", eLogError);
                logging.count_down();
                while (!stop.stop_requested()) {
                    source.log("busy", eLogError);
                }
            });
        }
        logging.wait();
        logger.deInit();
    }

    auto written = records();
    ASSERT_GT(written.size(), std::size_t{threadCount});
    EXPECT_EQ(written.back(), "\n\n[End of log]");
    written.pop_back();
    EXPECT_THAT(written, Each(EndsWith("ERROR: busy")));
}

} // namespace
} // namespace QV::FY3
