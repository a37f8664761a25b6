/*
 * Checks where the client finds the daemon's program, when it refuses to believe the settings
 * file, and how it launches programs. Temporary roots keep the settings of each test apart. The
 * path is read from install.json under the user's home each time it is needed, and a file that is
 * missing, malformed, oversized or open to others counts as no daemon. The last test lets a client
 * start a daemon by itself and checks that the waiting request and the earlier login survive.
 */
#include "dravosdk/Application.h"
#include "dravosdk/LaunchApplication.h"
#include "dravosdk/Path.h"
#include "platform/SystemLog.h"
#include "tests/dravosdk/DaemonSupport.h"
#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <boost/filesystem/operations.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <tuple>

namespace dravo::test {
namespace {

using qv::test::readFile;
using qv::test::TemporaryRoot;
using qv::test::waitUntil;
using qv::test::writeFile;
using standins::daemon::StateFolder;

TEST(DaemonLocation, IsReadAfreshFromTheFileInTheUsersHome)
{
    TemporaryRoot const root;
    qv::test::ScopedEnvironment const home("HOME", "/Users/ada");
    auto const file = root / "Users/ada/Library/Application Support/Velmora/DRAVO/install.json";
    Application client(true);

    EXPECT_THAT(path::daemonExecutable,
                Fails<Exception>("path::daemonExecutable(): Can't open settings file at path " + file.string()));
    EXPECT_FALSE(client.isDaemonInstalled());

    // The client already exists when the file appears, so its next answer must come from a new
    // read.
    writeFile(file, R"({"version": 3, "path": "/no/such/daemon"})");
    EXPECT_EQ(path::daemonExecutable(), "/no/such/daemon");
    // The named program does not exist, so installed means only that the settings name a path. A
    // client that may not start a daemon reports false even then.
    EXPECT_TRUE(client.isDaemonInstalled());
    EXPECT_FALSE(Application(false).isDaemonInstalled());

    // Takes HOME away on top of the earlier setting; the two are undone in reverse order.
    qv::test::ScopedEnvironment const noHome("HOME", std::nullopt);
    EXPECT_THAT(path::daemonExecutable, Fails<Exception>("dravo::path::homeDir(): failed to get home directory."));
    EXPECT_FALSE(client.isDaemonInstalled());
}

TEST(DaemonLocation, ABadFileMeansNotInstalledAndFailsNoRequest)
{
    TemporaryRoot const root;
    Daemon const daemon;
    Application client(true);

    // The cases are JSON that is no object, an object without the key, a value that is not a
    // string, and text that breaks off.
    for (auto const& [contents, text] : std::vector<std::pair<char const*, char const*>>{
             {R"(["path"])", "path::getStringForKey(): Can't find key 'path'."},
             {R"({"file": "/daemon"})", "path::getStringForKey(): Can't find key 'path'."},
             {R"({"path": 5})", "path::getStringForKey(): Value for key 'path' is not a string."},
             {R"({"path": )", "parse error"},
         }) {
        SCOPED_TRACE(contents);
        writeFile(path::daemonSettings(), contents);
        // Matches the standard base class, so the JSON parser's own exception type is accepted
        // too.
        EXPECT_THAT(path::daemonExecutable, testing::ThrowsMessage<std::exception>(testing::HasSubstr(text)));
        EXPECT_FALSE(client.isDaemonInstalled());
        // A daemon that already runs is reached without its settings, so a bad file must not fail
        // the request.
        EXPECT_TRUE(client.isConnectedToDaemon().future.get());
    }

    // An empty path is readable and raises no complaint, yet it names no daemon.
    writeFile(path::daemonSettings(), R"({"path": ""})");
    EXPECT_FALSE(client.isDaemonInstalled());
}

TEST(DaemonLocation, IsNotTakenFromWhatIsNoRegularFileOrTooLargeAndSaysWhy)
{
    constexpr std::uint64_t largerThanAnyRealOne = 64 * 1024;
    for (auto const& inTheWay : qv::test::filesInTheWay()) {
        SCOPED_TRACE(inTheWay.kind);
        TemporaryRoot const root;
        auto const file = path::daemonSettings();
        boost::filesystem::create_directories(boost::filesystem::path(file).parent_path());
        inTheWay.make(file, largerThanAnyRealOne);
        // Only whether the read comes back matters here, so its exceptions are swallowed.
        auto const locate = [] {
            try {
                static_cast<void>(path::daemonExecutable());
            } catch (std::exception const&) {
            }
        };
        // A read that blocks would also hang the checks below, so the round ends here with a
        // failure.
        if (!qv::test::returnsInTime(locate)) {
            ADD_FAILURE() << "The daemon's settings were not read";
            continue;
        }

        EXPECT_THAT(path::daemonExecutable, testing::ThrowsMessage<Exception>(testing::HasSubstr(inTheWay.refusal)));
        EXPECT_FALSE(Application(true).isDaemonInstalled());
        EXPECT_THAT(readFile(qv::platform::systemLogFile()), testing::HasSubstr("Did not read " + file + ": it"));
    }
}

TEST(DaemonLocation, IsNotTakenFromAFileThatOthersCouldHaveWritten)
{
    constexpr uid_t anotherUser = 65534;
    for (auto const& [name, expose, refusal] :
         std::vector<std::tuple<char const*, std::function<int(char const*)>, char const*>>{
             {"writable by all", [](char const* file) { return ::chmod(file, 0666); },
              "others than its owner may write to it"},
             {"another user's", [](char const* file) { return ::chown(file, anotherUser, anotherUser); },
              "it belongs to another user"},
         }) {
        SCOPED_TRACE(name);
        TemporaryRoot const root;
        // The content is well formed, so only the file's mode or owner can be the reason for the
        // refusal.
        writeFile(path::daemonSettings(), R"({"path": "/Users/mallory/daemon"})");
        // Giving a file to another user needs privileges; without them the test stops here.
        ASSERT_EQ(expose(path::daemonSettings().c_str()), 0);

        EXPECT_THAT(path::daemonExecutable, testing::ThrowsMessage<Exception>(testing::HasSubstr(refusal)));
        EXPECT_FALSE(Application(true).isDaemonInstalled());
    }
}

TEST(LaunchApplication, TakesAnyPathAsOneWord)
{
    TemporaryRoot const root;
    // The names hold quotes, spaces and command substitutions that a shell would act on. Each
    // script creates a file named after itself, such as "Ada's daemon.ran", which appears only if
    // the whole name reached the system as one word.
    for (std::string const name : {"Ada's daemon", "x'; exit 1; '", "$(true) `true` \"&\\"}) {
        auto const program = writeFile(root / name, "#!/bin/sh\n: >\"$0.ran\"\n");
        permissions(program, boost::filesystem::owner_all);

        utils::LaunchApplication().launchApplication(program.string());

        EXPECT_TRUE(waitUntil([&] { return exists(root / (name + ".ran")); })) << name;
    }
}

/// Ends the stand-in program that the client started, which is no child of ours.
class RelaunchedDaemon : public testing::Test
{
protected:
    void TearDown() override
    {
        // The process cannot be waited for as a child, so its id in the state folder tells when it
        // has come up and when it has gone.
        ASSERT_TRUE(waitUntil([this] { return state.processId().has_value(); }));
        kill(*state.processId(), SIGTERM);
        EXPECT_TRUE(waitUntil([this] { return !state.processId(); }));
    }

    TemporaryRoot root;
    StateFolder state{root / "state"};
};

TEST_F(RelaunchedDaemon, AnswersTheWaitingRequestAndRemembersItsLogIn)
{
    auto const install = "'" PROGRAM_STANDIN_DRAVO "' install --state '" + (root / "state").string() + "'";
    ASSERT_EQ(std::system(install.c_str()), 0);
    {
        // The scope ends this daemon before the next client is made, leaving only the login in the
        // state folder.
        Daemon const earlierRun(state);
        Application(false).login({"ada", "secret"}).future.get();
    }
    Application client(true);

    // No daemon runs at this point, so the client has to start one while the ping waits.
    ASSERT_TRUE(client.isConnectedToDaemon().future.get());

    EXPECT_TRUE(client.isLoggedIn().future.get());
    // The ping is logged once, so starting the daemon did not send it a second time.
    EXPECT_EQ(qv::test::readFile(root / "state/requests.log"),
              "login_request\ndaemon_ping_request\nis_logged_in_request\n");
}

} // namespace
} // namespace dravo::test
