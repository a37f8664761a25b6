/*
 * Tests how log lines reach their files: rotation by size, the pattern of a line, the escaping of
 * its text and the switch that turns the files off. The first tests append to a RotatingLogFile
 * directly. The others send Qt messages while a FileLogger exists, with its folder or its switch
 * set through the environment beforehand, and wait for the text to appear in the file.
 */
#include "client/cloud/MetaTypes.h"
#include "client/cloud/api/HalvexApi.h"
#include "client/common/Conversions.h"
#include "client/shell/logging/FileLogger.h"
#include "libs/commons/CatalogueConstants.h"
#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"
#include "tests/support/client/CloudConfiguration.h"
#include "tests/support/cloud/StrictCloud.h"
#include "tests/support/qt/CapturedLog.h"
#include "tests/support/qt/SignalLog.h"

#include <QDebug>

#include <boost/algorithm/string/split.hpp>
#include <boost/filesystem/operations.hpp>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace qv::cloud::client {
namespace {

// The limit is 8 bytes. "one" and "two" take 4 each with their line breaks and fill the first
// file, so "three" starts a new one. The second run goes on in that file: it holds 6 bytes, takes
// "four" and reaches 11. "five" then moves it to App_2, and the oldest lines are gone. A file can
// thus exceed the limit by part of its last line, and a restart alone does not rotate.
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
    // Opening a pipe to write normally blocks until someone reads from it, so a log that simply
    // opened its file would hang here.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);

    EXPECT_TRUE(test::returnsInTime([&] {
        RotatingLogFile log(toQDir(root / "logs"), "App", 1024);
        log.append("out of tune");
        log.flush();
    }));
    // The pipe is still in its place, so the log has neither replaced nor removed it.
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
    // The line need not be in the file when qWarning returns, hence the wait.
    ASSERT_TRUE(test::waitUntil([&] { return !contents().empty(); }));
    EXPECT_THAT(contents(), testing::MatchesRegex("\\[[0-9]{8} [0-9:.]+ W\\] [0-9]+ out of tune\n"));
}

TEST(FileLogger, WritesAServersErrorAsOneEscapedLine)
{
    test::TemporaryRoot const root;
    test::ScopedEnvironment const location("QV_CLIENT_LOG_FILE_LOCATION", root.path().string());
    setLogMessagePattern();
    registerCloudMetaTypes();
    test::StrictCloud cloud;
    Configuration configuration;
    test::pointAtCloud(configuration, cloud);
    HalvexApi api{configuration, cloud.transport()};
    test::SignalLog results{api};
    FileLogger const logger;

    // Signs in first, and waits for the result, so that the request for metadata is made with a
    // session.
    api.implementation().startLogIn(standins::cloud::demoEmail, standins::cloud::demoPassword);
    ASSERT_THAT(results.take(1), testing::ElementsAre("loginResult"));
    // A line of its own that passes for an installation, then erases the line on a terminal and turns it green.
    auto const forgery = "refused\n[20261229 22:00:00.000 ] 83 Installation successful "
                         + toString(commons::s_alwaysOwnedPlayerUpid) + "\x1b[2K\x1b[32m\r";
    nlohmann::json const error{
        {"response_head", {{"error_message", {{"error", {{"id", "refused"}, {"message", forgery}}}}}}}};
    // With times set to 1 the fault is used up by the next request on this path.
    cloud.faults().add({.path = "/v1/download/me/", .times = 1, .status = 400, .body = error.dump()});
    api.implementation().startProductDownloadInformationBulkRetrievalJson(sdk::ArtifactType::FullProducts);
    ASSERT_THAT(results.take(1), testing::ElementsAre("productDownloadInformationBulkRetrievalJsonFailure"));

    auto const contents = [&] { return test::readFile(root / "Portavo_1.log"); };
    ASSERT_TRUE(test::waitUntil([&] { return contents().find("bulk download metadata") != std::string::npos; }));
    std::vector<std::string> lines;
    boost::algorithm::split(lines, contents(), [](char character) { return character == '\n'; });
    // The text ends with a line break, so the split leaves an empty piece at the end that is no
    // line.
    lines.pop_back();
    for (auto const& line : lines) {
        EXPECT_THAT(line, testing::MatchesRegex("\\[[0-9]{8} [0-9:.]+ [DWCF]?\\] [0-9]+ [^\x1b\r]*"));
    }
    // The forged line would fit the pattern above if just its line break got through, because the
    // letter before the bracket is optional there. This check shows that the break was written as
    // a backslash and an n, in the same line as "refused".
    EXPECT_THAT(lines, testing::Contains(
                           testing::HasSubstr(R"(refused\n[20261229 22:00:00.000 ] 83 Installation successful )"
                                              + toString(commons::s_alwaysOwnedPlayerUpid) + R"(\x1b[2K\x1b[32m\r")")));
}

TEST(FileLogger, CanBeSwitchedOffThoughItsEscapingCannot)
{
    test::TemporaryRoot const root;
    test::ScopedEnvironment const disabled("QV_CLIENT_DISABLE_FILE_LOGGING", "");
    test::CapturedLog const terminal;
    {
        FileLogger const logger;
        qWarning("out of\ntune");
    }
    EXPECT_TRUE(is_empty(root.path()));
    // The break inside the message is escaped although no file is written. The one at the end is
    // real and closes the line.
    EXPECT_EQ(terminal.text(), "out of\\ntune\n");
}

} // namespace
} // namespace qv::cloud::client
