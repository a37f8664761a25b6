#include "client/common/Conversions.h"
#include "client/shell/logging/FileLogger.h"
#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <QDebug>

#include <boost/filesystem/operations.hpp>

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace qv::cloud::client {
namespace {

TEST(RotatingLogFile, KeepsTheNewestLinesInTwoFiles)
{
    test::TemporaryRoot const root;
    for (auto const& linesOfOneRun : {QByteArrayList{"one", "two", "three"}, QByteArrayList{"four", "five"}}) {
        RotatingLogFile log(toQDir(root / "logs"), "App", 8);
        for (auto const& line : linesOfOneRun) {
            log.append(line);
        }
    }

    EXPECT_EQ(test::readFile(root / "logs/App_2.log"), "three\nfour\n");
    EXPECT_EQ(test::readFile(root / "logs/App_1.log"), "five\n");
}

TEST(RotatingLogFile, NeitherWaitsForNorWritesIntoWhatIsNoFileInItsPlace)
{
    test::TemporaryRoot const root;
    auto const file = root / "logs/App_1.log";
    create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);

    EXPECT_TRUE(test::returnsInTime([&] {
        RotatingLogFile log(toQDir(root / "logs"), "App", 1024);
        log.append("out of tune");
        log.flush();
    }));
    EXPECT_EQ(boost::filesystem::status(file).type(), boost::filesystem::fifo_file);
}

TEST(FileLogger, WritesQtMessagesInThePatternWhileTheApplicationRuns)
{
    test::TemporaryRoot const root;
    test::ScopedEnvironment const location("QV_CLIENT_LOG_FILE_LOCATION", root.path().string());
    setLogMessagePattern();
    FileLogger const logger;

    qWarning("out of tune");

    auto const contents = [&] { return test::readFile(root / "Portavo_1.log"); };
    ASSERT_TRUE(test::waitUntil([&] { return !contents().empty(); }));
    EXPECT_THAT(contents(), testing::MatchesRegex("\\[[0-9]{8} [0-9:.]+ W\\] [0-9]+ out of tune\n"));
}

TEST(FileLogger, CanBeSwitchedOff)
{
    test::TemporaryRoot const root;
    test::ScopedEnvironment const disabled("QV_CLIENT_DISABLE_FILE_LOGGING", "");
    {
        FileLogger const logger;
        qWarning("out of tune");
    }
    EXPECT_TRUE(is_empty(root.path()));
}

} // namespace
} // namespace qv::cloud::client
