#include "helpertool/common/Common.h"
#include "platform/SystemLog.h"
#include "platform/detail/LocalSocket.h"
#include "platform/detail/MessageChannel.h"
#include "platform/service/Launcher.h"
#include "platform/service/ServiceConnection.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"
#include "tests/support/helper/BlessedHelper.h"
#include "tests/support/helper/ScriptedTool.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/wait.h>

#include <csignal>
#include <future>

namespace qv::cloud::helper {
namespace {

namespace fs = boost::filesystem;
using namespace std::string_literals;
using testing::HasSubstr;
using testing::Not;

XPCObject const yes{{"success", true}};
XPCObject const no{{"success", false}};
XPCObject const version{{"version", "0.1.8.0"s}};

XPCObject code(std::int64_t number)
{
    return {{"return-code", number}};
}

std::string systemLog()
{
    return test::readFile(platform::systemLogFile());
}

/// The real helper, asked without the application's client in between.
struct HelperTool : testing::Test
{
    static std::future<std::optional<XPCObject>> send(platform::ServiceConnection& through, XPCObject request)
    {
        auto const reply = std::make_shared<std::promise<std::optional<XPCObject>>>();
        through.send(std::move(request), [reply](auto value) { reply->set_value(std::move(value)); });
        return reply->get_future();
    }

    std::optional<XPCObject> ask(XPCObject request) { return send(connection, std::move(request)).get(); }
    std::string path(char const* relative) const { return (root / relative).string(); }

    RunInstallerRequest installRequest() const
    {
        return {.fifoOutName = path("pipe"),
                .fileErrName = test::writeFile(root / "errors", "").string(),
                .pkg = test::writeFile(root / "a.pkg", "").string()};
    }

    platform::FileDescriptor openPipe() const
    {
        EXPECT_TRUE(test::waitUntil([&] { return exists(root / "pipe"); }));
        return platform::FileDescriptor::open(root / "pipe", O_RDONLY | O_NONBLOCK);
    }

    test::TemporaryRoot root;
    test::BlessedHelper helper;
    platform::ServiceConnection connection{helper.service(), [](auto const&) {}};
};

TEST_F(HelperTool, StartsAtTheFirstRequestOnceAndDeletesItsPredecessor)
{
    auto const oldProgram = test::writeFile(root / "Library/PrivilegedHelperTools/com.velmora.Portavo.Helper", "");
    auto const oldJob = test::writeFile(root / "Library/LaunchDaemons/com.velmora.Portavo.Helper.plist", "");
    EXPECT_EQ(platform::serviceProcess(helper.service()), std::nullopt);

    platform::ServiceConnection second(helper.service(), [](auto const&) {});
    auto secondReply = send(second, versionRequest());
    EXPECT_EQ(ask(versionRequest()), version);
    EXPECT_EQ(secondReply.get(), version);
    EXPECT_FALSE(exists(oldProgram));
    EXPECT_FALSE(exists(oldJob));

    EXPECT_EQ(std::system("'" PROGRAM_STANDIN_SYSTEM "' stop-helper"), 0);
    EXPECT_EQ(ask(versionRequest()), std::nullopt);
    EXPECT_EQ(send(second, versionRequest()).get(), std::nullopt);
}

TEST_F(HelperTool, EndsWhenItsRootIsDeleted)
{
    ASSERT_EQ(ask(versionRequest()), version);
    auto const process = platform::serviceProcess(helper.service()).value();
    fs::remove_all(root.path());
    EXPECT_TRUE(test::waitUntil([&] { return ::kill(process, 0) != 0; }));
}

TEST_F(HelperTool, FailsWhenStartedByHand)
{
    auto const status = std::system("'" PROGRAM_HELPERTOOL "'");
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_THAT(systemLog(), HasSubstr("<Notice>: Failed to create service."));
}

TEST_F(HelperTool, RefusesAnotherProgram)
{
    ASSERT_EQ(ask(versionRequest()), version);
    test::writeFile(root / "request", platform::toPropertyList(toXPCObject(CreateDirRequest{path("made")})).value());
    test::writeFile(root / "intruder.py", R"(
import socket, struct
body = open("request", "rb").read()
helper = socket.socket(socket.AF_UNIX)
helper.connect("var/run/services/com.velmora.Portavo.Helper2")
try:
    helper.sendall(struct.pack("QQ", 1, len(body)) + body)
    assert helper.recv(1) == b""
except ConnectionError:
    pass
)");
    EXPECT_EQ(std::system(R"(cd "$PORTAVO_ROOT" && python3 intruder.py)"), 0);

    EXPECT_EQ(ask(versionRequest()), version);
    EXPECT_FALSE(exists(root / "made"));
    EXPECT_THAT(systemLog(), HasSubstr("<Notice>: Refused connection from client with bad signature"));
}

TEST_F(HelperTool, AnswersMalformedRequestsWithFailure)
{
    std::vector<std::pair<XPCObject, XPCObject>> const cases{
        {{{"action", "mkdir"s}}, no},
        {{{"action", "remove"s}, {"path", path("x")}, {"recursive", "yes"s}}, no},
        {{{"action", "defaults-write-int"s}, {"domain", "d"s}, {"key", "k"s}, {"value", "1"s}}, no},
        {{{"action", "extract-archive"s}, {"source", "s"s}, {"destination", "d"s}}, no},
        {{{"action", "defaults-read"s}, {"domain", true}}, {{"value", ""s}}},
        {{{"action", "install"s}, {"pkg", true}}, code(1)},
        {{{"action", "install"s}}, code(4)},
    };
    for (auto const& [request, expected] : cases) {
        EXPECT_EQ(ask(request), expected);
    }
}

TEST_F(HelperTool, OutlivesWhatIsNoRequestAndLeavesItUnanswered)
{
    ASSERT_EQ(ask(versionRequest()), version);
    EXPECT_TRUE(platform::detail::connectTo(helper.service().socket()).writeAll(std::string(100, '\xFF')));
    auto const stalled = platform::detail::connectTo(helper.service().socket());
    EXPECT_TRUE(stalled.writeAll("half"));

    auto socket = platform::detail::connectTo(helper.service().socket());
    EXPECT_TRUE(socket.writeAll("\1\0\0\0\0\0\0\0\4\0\0\0\0\0\0\0junk"s));
    platform::detail::MessageChannel channel(std::move(socket));
    EXPECT_TRUE(channel.send(2, {{"action", "dance"s}}));
    EXPECT_TRUE(channel.send(3, {}));
    EXPECT_TRUE(channel.send(platform::detail::noReplyWanted, toXPCObject(CreateDirRequest{path("made")})));
    EXPECT_TRUE(channel.send(4, versionRequest()));

    std::optional<platform::detail::Message> first;
    ASSERT_TRUE(test::waitUntil([&] {
        channel.transfer();
        return (first = channel.take()).has_value();
    }));
    EXPECT_THAT(*first, testing::FieldsAre(4, version, testing::Eq(std::nullopt)));
    EXPECT_TRUE(exists(root / "made"));
}

TEST_F(HelperTool, CreatesCopiesAndRemoves)
{
    test::writeFile(root / "old", "old");
    test::writeFile(root / "new", "new");
    std::vector<std::pair<XPCObject, XPCObject>> const steps{
        {toXPCObject(CreateDirRequest{path("a/b/")}), yes},
        {toXPCObject(CreateDirRequest{path("a/b")}), yes},
        {toXPCObject(CreateDirRequest{path("old")}), no},
        {toXPCObject(CreateDirRequest{path("old/b")}), no},
        {toXPCObject(CopyFileRequest{path("old"), path("c/d/kept")}), yes},
        {toXPCObject(CopyFileRequest{path("new"), path("c/d/kept")}), no},
        {toXPCObject(CopyFileRequest{path("new"), path("old"), true}), yes},
        {toXPCObject(CopyFileRequest{path("missing"), path("old"), true}), no},
        {toXPCObject(RemoveRequest{path("missing")}), yes},
        {toXPCObject(RemoveRequest{path("c")}), no},
        {toXPCObject(RemoveRequest{path("a"), true}), yes},
    };
    for (auto const& [request, expected] : steps) {
        EXPECT_EQ(ask(request), expected) << testing::PrintToString(request);
    }
    EXPECT_EQ(test::readFile(root / "c/d/kept"), "old");
    EXPECT_EQ(test::readFile(root / "old"), "new");
    EXPECT_FALSE(exists(root / "a"));
    EXPECT_THAT(systemLog(), HasSubstr("<Error>: error: File exists"));
}

TEST_F(HelperTool, HandsHostileNamesToTheRootsToolsUnchanged)
{
    auto const name = "a \"b\" $(touch evil) `touch evil`; \\ '\xC3\xA4\n"s;
    auto const file = path("Library/Preferences/com.velmora.") + name;
    for (auto const* tool : {"/usr/bin/defaults", "/usr/bin/tar", "/usr/sbin/pkgutil"}) {
        test::installScriptedTool(tool, R"(printf '%s|' "${0##*/}" "$@" >called; printf ' \t the value\n\n')");
    }
    std::vector<std::tuple<XPCObject, XPCObject, std::string>> const cases{
        {toXPCObject(DefaultsWriteRequest<std::string>{name, name, name}), yes,
         "defaults|write|" + file + '|' + name + "|-string|" + name},
        {{{"action", "defaults-write-int"s}, {"domain", name}, {"key", "k"s}, {"value", std::int64_t{0x1'FFFF'FFFB}}},
         yes,
         "defaults|write|" + file + "|k|-integer|-5"},
        {{{"action", "defaults-read"s}, {"domain", name}, {"key", "k"s}},
         {{"value", "the value"s}},
         "defaults|read|" + file + "|k"},
        {{{"action", "defaults-delete"s}, {"domain", name}}, yes, "defaults|delete|" + file},
        {toXPCObject(ExtractArchiveRequest{name, name, {"--strip-components 2"}}), yes,
         "tar|xvf|" + name + "|--strip-components|2|-C|" + name},
        {toXPCObject(ExpandPackageRequest{name, name}), yes, "pkgutil|--expand|" + name + '|' + name},
    };
    for (auto const& [request, reply, call] : cases) {
        EXPECT_EQ(ask(request), reply);
        EXPECT_EQ(test::readFile(root / "called"), call + '|');
    }
    EXPECT_FALSE(exists(root / "evil"));
    EXPECT_THAT(systemLog(), HasSubstr("<Notice>: Preferences: (pkgutil --expand \"a "));

    test::installScriptedTool("/usr/sbin/pkgutil", "exit 1");
    EXPECT_EQ(ask(toXPCObject(ExpandPackageRequest{"s", "d"})), no);
}

TEST_F(HelperTool, RunsNothingForAMissingPathOrAnEscapingDomain)
{
    for (auto const* tool : {"/usr/bin/defaults", "/usr/bin/tar", "/usr/sbin/pkgutil"}) {
        test::installScriptedTool(tool, "touch called");
    }
    for (auto const& request :
         {toXPCObject(ExtractArchiveRequest{"", "d"}), toXPCObject(ExpandPackageRequest{"", "d"}),
          toXPCObject(ExpandPackageRequest{"s", ""}), toXPCObject(DefaultsWriteRequest<std::string>{"x/../../y", "k"}),
          XPCObject{{"action", "defaults-delete"s}, {"domain", "x/../../y"s}}}) {
        EXPECT_EQ(ask(request), no);
    }
    EXPECT_EQ(ask({{"action", "defaults-read"s}, {"domain", "/"s}, {"key", "k"s}}), (XPCObject{{"value", ""s}}));
    EXPECT_FALSE(exists(root / "called"));
}

TEST_F(HelperTool, EachFailureBeforeTheInstallerHasItsCode)
{
    test::installScriptedTool("/usr/sbin/installer", "touch called");

    auto request = installRequest();
    request.pkg = path("missing.pkg");
    EXPECT_EQ(ask(toXPCObject(request)), code(4));
    EXPECT_THAT(systemLog(), AllOf(HasSubstr("Done installing (" + request.pkg), Not(HasSubstr("Installing ("))));

    request = installRequest();
    request.fifoOutName = path("missing/pipe");
    EXPECT_EQ(ask(toXPCObject(request)), code(5));

    EXPECT_EQ(ask(toXPCObject(installRequest())), code(6)) << "nobody reads the pipe";
    EXPECT_FALSE(exists(root / "pipe"));

    request = installRequest();
    request.fileErrName = path("missing");
    auto reply = send(connection, toXPCObject(request));
    auto const pipe = openPipe();
    EXPECT_EQ(reply.get(), code(8));

    EXPECT_EQ(pipe.readAll(), "") << "the helper has closed its end";
    EXPECT_FALSE(exists(root / "pipe"));
    EXPECT_FALSE(exists(root / "called"));
    EXPECT_THAT(systemLog(), AllOf(HasSubstr("<Error>: Could not create STDOUT fifo"),
                                   HasSubstr("<Error>: Could not open STDOUT fifo for writing"),
                                   HasSubstr("<Error>: Could not open STDERR file for writing")));
}

TEST_F(HelperTool, AnotherConnectionWaitsForAnInstallationAndStaysOutOfItsOutput)
{
    test::installScriptedTool("/usr/sbin/installer",
                              "echo installer; until [ -e go ]; do sleep 0.01; done; touch done");
    test::installScriptedTool("/usr/bin/tar", "echo tar; echo tar >&2; test -e done");
    platform::ServiceConnection second(helper.service(), [](auto const&) {});
    ASSERT_EQ(send(second, versionRequest()).get(), version);

    auto installed = send(connection, toXPCObject(installRequest()));
    auto const pipe = openPipe();
    auto extracted = send(second, toXPCObject(ExtractArchiveRequest{"s", "d"}));
    test::writeFile(root / "go", "");

    EXPECT_EQ(installed.get(), code(0));
    EXPECT_EQ(extracted.get(), yes);
    EXPECT_EQ(pipe.readAll(), "installer\n");
    EXPECT_EQ(test::readFile(root / "errors"), "");
}

TEST_F(HelperTool, GoesOnAnsweringAfterUninstallingItself)
{
    EXPECT_EQ(ask(toXPCObject(SelfUninstallRequest{})), yes);
    EXPECT_FALSE(exists(helper.service().executable()));
    EXPECT_FALSE(exists(helper.service().jobFile()));
    EXPECT_TRUE(fs::exists(PROGRAM_HELPERTOOL));
    EXPECT_EQ(ask(toXPCObject(SelfUninstallRequest{})), yes);
}

} // namespace
} // namespace qv::cloud::helper
