#include "helper/Client.h"

#include "helper/InstallerOutput.h"
#include "platform/Bundle.h"
#include "platform/MainThread.h"
#include "platform/PreferenceDomain.h"
#include "platform/SystemLog.h"
#include "platform/detail/LocalSocket.h"
#include "platform/detail/MessageChannel.h"
#include "platform/service/Blessing.h"
#include "platform/service/CodeSignature.h"
#include "platform/service/Launcher.h"
#include "tests/support/Files.h"
#include "tests/support/RootWithTemporaryFolder.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"
#include "tests/support/helper/BlessedHelper.h"
#include "tests/support/helper/ScriptedTool.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <sys/socket.h>
#include <sys/stat.h>

#include <future>

namespace qv::cloud::helper {
namespace {

namespace fs = boost::filesystem;
using namespace std::string_literals;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string helperVersion()
{
    auto const version = std::make_shared<std::promise<commons::VersionNumber>>();
    Client::instance().serviceVersion([version](commons::VersionNumber value) { version->set_value(value); });
    return toString(version->get_future().get(), 4);
}

TEST(MissingHelper, FailsEveryOperationAtOnce)
{
    test::RootWithTemporaryFolder const root;
    auto& client = Client::instance();
    EXPECT_FALSE(Client::serviceInstalled());

    std::optional<bool> result;
    client.createDir(root / "a", [&](bool success) { result = success; });
    EXPECT_EQ(result, false);
    EXPECT_FALSE(client.defaultsWriteSync("domain", "key", 1));
    EXPECT_EQ(helperVersion(), "0.0.0.0");
    EXPECT_EQ(client.runInstaller({}, [](std::string const&) { ADD_FAILURE(); }).code, InstallCode::HelperMissing);
    EXPECT_TRUE(fs::is_empty(root.temporaryFolder()));
}

TEST(MissingHelper, IsNotInstalledWhenRefusedOrWhenTheBundleHoldsSomethingElse)
{
    test::RootWithTemporaryFolder const root;
    EXPECT_FALSE(Client::instance().installService()) << "no bundle";

    auto const tool = fs::path("Contents/Library/LaunchServices") / std::string(helperLabel);
    platform::overrideApplicationBundle(root / "Other.app");
    for (auto const& image : {test::readFile("/bin/sh"), test::readFile(test::builtBundle() / tool).substr(0, 4096)}) {
        test::writeFile(root / "Other.app" / tool, image);
        EXPECT_FALSE(Client::instance().installService());
    }

    platform::overrideApplicationBundle(test::builtBundle());
    test::writeFile(platform::authorizationRefusalFile(), "");
    EXPECT_FALSE(Client::instance().installService());
    EXPECT_FALSE(Client::serviceInstalled());

    fs::remove(platform::authorizationRefusalFile());
    EXPECT_TRUE(Client::instance().installService());
    EXPECT_TRUE(Client::serviceInstalled());
    platform::overrideApplicationBundle(std::nullopt);
}

TEST(HelperInALongRoot, IsReached)
{
    test::TemporaryRoot const outer;
    test::ScopedEnvironment const root("PORTAVO_ROOT", (outer / std::string(200, 'x') / "$a b").string());
    test::BlessedHelper const helper;
    EXPECT_EQ(helperVersion(), "0.1.8.0");
}

TEST(InstallerOutput, GivesUpOnAPipeThatTheHelperNeverOpened)
{
    test::RootWithTemporaryFolder const root;
    std::vector<std::string> lines;
    {
        detail::InstallerOutput output([&](std::string const& line) { lines.push_back(line); });
        ASSERT_EQ(::mkfifo(output.pipeName().c_str(), S_IRUSR | S_IWUSR), 0);
        test::writeFile(output.errorFileName(), "error\n");
        std::promise<InstallerResult> result;
        result.set_value({InstallCode::CannotOpenPipe});

        output.read(result.get_future().share());
    }
    EXPECT_THAT(lines, ElementsAre("error\n"));
    EXPECT_TRUE(fs::is_empty(root.temporaryFolder()));
}

struct HelperClient : testing::Test
{
    InstallerResult install(std::string_view script, Client::LineCallback const& onLine = {})
    {
        test::installScriptedTool("/usr/sbin/installer", script);
        auto const package = test::writeFile(root / "a b.pkg", "");
        return client.runInstaller({"-pkg", package.string(), "-verboseR"}, [&](std::string const& line) {
            lines.push_back(line);
            if (onLine) {
                onLine(line);
            }
        });
    }

    test::RootWithTemporaryFolder root;
    test::BlessedHelper helper;
    Client& client = Client::instance();
    std::vector<std::string> lines;
};

TEST_F(HelperClient, OnlyTheCallbacksNeedTheMainThread)
{
    std::vector<std::function<void()>> posted;
    platform::setMainThreadDispatcher([&](std::function<void()> task) { posted.push_back(std::move(task)); });
    for (auto const* tool : {"/usr/bin/defaults", "/usr/bin/tar", "/usr/sbin/pkgutil"}) {
        test::installScriptedTool(tool, R"(echo "$1 $4 $5" >>"$PORTAVO_ROOT/calls")");
    }
    test::writeFile(root / "file", "contents");
    // tar works in a folder of its own inside the destination.
    fs::create_directories(root / "one");
    fs::create_directories(root / "two");
    std::vector<bool> results;
    auto const collect = [&](bool success) { results.push_back(success); };

    client.createDir(root / "folder", collect);
    client.copyFile(root / "file", root / "folder/copy", false, collect);
    client.remove(root / "folder", false, collect);
    client.defaultsWrite("domain", "key", "text", collect);
    client.defaultsWrite("domain", "key", 1, collect);
    client.extractArchive(root / "file", root / "one", {"--strip-components 2"}, collect);
    client.expandPackage(root / "file", root / "destination", collect);

    EXPECT_FALSE(client.copyFileSync(root / "file", root / "folder/copy", false));
    EXPECT_TRUE(client.copyFileSync(root / "file", root / "folder/copy", true));
    EXPECT_TRUE(client.removeSync(root / "folder", true));
    EXPECT_TRUE(client.createDirSync(root / "other"));
    EXPECT_FALSE(client.createDirSync(root / "cut\0short"s));
    EXPECT_TRUE(client.defaultsWriteSync("domain", "key", "more"));
    EXPECT_TRUE(client.defaultsWriteSync("domain", "key", 2));
    EXPECT_TRUE(client.extractArchiveSync(root / "file", root / "two", {"--strip-components 2"}));
    EXPECT_TRUE(client.expandPackageSync(root / "file", root / "destination"));
    platform::setMainThreadDispatcher({});

    EXPECT_THAT(results, IsEmpty());
    for (auto const& task : posted) {
        task();
    }
    EXPECT_THAT(results, ElementsAre(true, true, false, true, true, true, true));
    auto const tar = "xvf 2 --no-same-owner\n"s;
    EXPECT_EQ(test::readFile(root / "calls"), "write -string text\nwrite -integer 1\n" + tar
                                                  + "--expand  \n"
                                                    "write -string more\nwrite -integer 2\n"
                                                  + tar + "--expand  \n");
}

TEST_F(HelperClient, RefusesAnEmptyCallbackAtTheCallAndSendsNothing)
{
    std::vector<std::function<void()>> posted;
    platform::setMainThreadDispatcher([&](std::function<void()> task) { posted.push_back(std::move(task)); });
    test::writeFile(root / "file", "contents");
    test::installScriptedTool("/usr/sbin/installer", R"(touch "$PORTAVO_ROOT/installed")");
    auto const package = test::writeFile(root / "a.pkg", "");

    std::vector<std::function<void()>> const calls{
        [&] {
            (void)client.runInstaller({"-pkg", package.string()}, {});
        },
        [&] { client.createDir(root / "folder", {}); },
        [&] { client.copyFile(root / "file", root / "copy", false, {}); },
        [&] { client.remove(root / "file", false, {}); },
        [&] { client.defaultsWrite("domain", "key", "text", {}); },
        [&] { client.defaultsWrite("domain", "key", 1, {}); },
        [&] { client.extractArchive(root / "file", root / "one", {}, {}); },
        [&] { client.expandPackage("source", "destination", {}); },
        [&] { client.serviceVersion({}); },
        [&] { client.selfUninstall({}); },
    };
    for (std::size_t call = 0; call < calls.size(); ++call) {
        SCOPED_TRACE(call);
        EXPECT_THROW(calls[call](), std::bad_function_call);
    }
    // The helper serves in order, so this reply comes after any that a refused call would have caused.
    EXPECT_TRUE(client.createDirSync(root / "other"));
    platform::setMainThreadDispatcher({});

    EXPECT_THAT(posted, IsEmpty());
    EXPECT_FALSE(exists(root / "installed"));
    EXPECT_FALSE(exists(root / "folder"));
    EXPECT_FALSE(exists(root / "copy"));
    EXPECT_TRUE(exists(root / "file"));
    EXPECT_TRUE(Client::serviceInstalled());
}

TEST_F(HelperClient, ThreadsGetTheirOwnReplies)
{
    test::writeFile(root / "file", "");
    auto const askRepeatedly = [&](fs::path const& path, bool expected) {
        for (int count = 0; count < 200; ++count) {
            ASSERT_EQ(client.createDirSync(path), expected);
        }
    };
    std::jthread const failing(askRepeatedly, root / "file/folder", false);
    askRepeatedly(root / "folder", true);
}

TEST_F(HelperClient, DeliversWholeOutputLinesAndThenTheErrorLines)
{
    // The phrase is finished only once the write that began it has been read.
    auto const result = install(R"(echo early >&2; printf '%03000d\n' 0; printf '%s\n\nThe install was ' "$1"
                                   until [ -e read ]; do sleep 0.01; done; printf successful; printf late >&2)",
                                [&](std::string const& line) {
                                    if (line.empty()) {
                                        test::writeFile(root / "read", "");
                                    }
                                });
    EXPECT_TRUE(result.succeeded());
    EXPECT_THAT(lines,
                ElementsAre(std::string(3000, '0'), "-verboseR", "", "The install was successful", "early\n", "late"));
    EXPECT_TRUE(fs::is_empty(root.temporaryFolder()));
}

TEST_F(HelperClient, AFailedInstallersLastLinesArriveAfterTheResult)
{
    auto const result = install("seq 5000; exit 1", [&](std::string const& line) {
        // Served only after the installation, so all but the first line are read with the result already in.
        EXPECT_TRUE(line != "1" || client.createDirSync(root / "folder"));
    });
    EXPECT_EQ(result.code, InstallCode::InstallerFailed);
    ASSERT_EQ(lines.size(), 5000);
    EXPECT_EQ(lines.back(), "5000");
}

TEST_F(HelperClient, AThrowingCallbackLetsTheInstallerFinish)
{
    EXPECT_THROW(install("seq 100000 && echo error >&2 && touch finished",
                         [](std::string const&) { throw std::range_error("from the callback"); }),
                 std::range_error);
    EXPECT_THAT(lines, ElementsAre("1"));
    EXPECT_TRUE(exists(root / "finished"));
    EXPECT_TRUE(fs::is_empty(root.temporaryFolder()));
}

TEST_F(HelperClient, AKilledHelperFailsEverythingUntilItIsInstalledAgain)
{
    auto const result = install("echo started; while [ -d tmp ]; do sleep 0.05; done", [&](auto&&) { helper.kill(); });
    EXPECT_EQ(result.code, InstallCode::ConnectionLost);
    EXPECT_TRUE(fs::is_empty(root.temporaryFolder()));
    EXPECT_FALSE(client.createDirSync(root / "folder"));
    EXPECT_EQ(helperVersion(), "0.0.0.0");

    ASSERT_TRUE(client.installService());
    EXPECT_TRUE(client.createDirSync(root / "folder"));
}

TEST_F(HelperClient, LogsWhatAnswersNoRequestAndALostConnection)
{
    auto const listener = platform::detail::listenAt(test::writeFile(helper.service().socket(), ""));
    auto created = std::async(std::launch::async, [&] { return client.createDirSync(root / "folder"); });
    {
        platform::FileDescriptor socket;
        ASSERT_TRUE(test::waitUntil([&] {
            socket = platform::FileDescriptor(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            return static_cast<bool>(socket);
        }));
        EXPECT_TRUE(platform::detail::MessageChannel(std::move(socket)).send(4711, {{"success", true}}));
    }

    EXPECT_FALSE(created.get());
    EXPECT_THAT(test::readFile(platform::systemLogFile()),
                AllOf(ContainsRegex("XPC event handler: .*success"),
                      HasSubstr("XPC event handler (error): Connection interrupted")));
}

TEST_F(HelperClient, ARebuiltApplicationIsRefusedUntilItBlessesAgain)
{
    using namespace platform::blessedClientKey;
    auto const job = platform::PreferenceDomain::inFile(helper.service().jobFile());
    for (auto const& [key, value] : platform::PropertyMap{{digest, std::string(64, '0')}, {user, std::int64_t{4711}}}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(client.installService());
        ASSERT_TRUE(job.setValue(key, value));
        EXPECT_EQ(helperVersion(), "0.0.0.0");
        auto const earlier = platform::serviceProcess(helper.service());

        ASSERT_TRUE(client.installService());
        EXPECT_EQ(helperVersion(), "0.1.8.0");
        EXPECT_NE(platform::serviceProcess(helper.service()), earlier);
    }
}

TEST_F(HelperClient, UninstallsTheHelper)
{
    auto const removed = std::make_shared<std::promise<bool>>();
    client.selfUninstall([removed](bool success) { removed->set_value(success); });
    EXPECT_TRUE(removed->get_future().get());
    EXPECT_FALSE(Client::serviceInstalled());
    EXPECT_FALSE(client.createDirSync(root / "folder"));
}

} // namespace
} // namespace qv::cloud::helper
