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

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>
#include <cstring>
#include <future>
#include <set>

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
    EXPECT_THAT(*first, testing::FieldsAre(4, version));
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
        test::installScriptedTool(
            tool, R"(printf '%s|' "${0##*/}" "$@" >"$PORTAVO_ROOT/called"; printf ' \t the value\n\n')");
    }
    fs::create_directory(root / name);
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
         "tar|xvf|" + name + "|--strip-components|2|--no-same-owner|--no-same-permissions"},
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
    test::installScriptedTool("/usr/bin/tar", R"(echo tar; echo tar >&2; test -e "$PORTAVO_ROOT/done")");
    fs::create_directory(root / "d");
    platform::ServiceConnection second(helper.service(), [](auto const&) {});
    ASSERT_EQ(send(second, versionRequest()).get(), version);

    auto installed = send(connection, toXPCObject(installRequest()));
    auto const pipe = openPipe();
    auto extracted = send(second, toXPCObject(ExtractArchiveRequest{"s", path("d")}));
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

/// What the helper writes into, and what lies outside it for a link to point at.
struct HelperToolBoundary : HelperTool
{
    HelperToolBoundary()
    {
        fs::create_directories(destination);
        fs::create_directories(outside / "folder");
        test::writeFile(outside / "secret", "secret");
        test::writeFile(outside / "folder/kept", "kept");
    }

    void useRealTar() const
    {
        fs::create_directories(root / "usr/bin");
        fs::remove(root / "usr/bin/tar");
        fs::create_symlink(PROGRAM_BSDTAR, root / "usr/bin/tar");
    }

    /// A gzip-compressed cpio archive of `tree`, named as packages name their payload's entries.
    fs::path payloadOf(fs::path const& tree) const
    {
        auto const payload = root / "Payload";
        auto const command =
            "'" PROGRAM_BSDTAR "' --format=odc -czf '" + payload.string() + "' -C '" + tree.string() + "' ./Library";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return payload;
    }

    std::optional<XPCObject> extract(fs::path const& payload,
                                     std::vector<std::string> options = {"--strip-components 2"})
    {
        return ask(toXPCObject(ExtractArchiveRequest{payload.string(), destination.string(), std::move(options)}));
    }

    std::set<std::string> namesIn(fs::path const& folder) const
    {
        std::set<std::string> names;
        for (auto const& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    static unsigned modeOf(fs::path const& path)
    {
        struct stat status = {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
        return status.st_mode & ALLPERMS;
    }

    void expectOutsideUnchanged() const
    {
        EXPECT_EQ(namesIn(outside), (std::set<std::string>{"folder", "secret"}));
        EXPECT_EQ(namesIn(outside / "folder"), std::set<std::string>{"kept"});
        EXPECT_EQ(test::readFile(outside / "secret"), "secret");
        EXPECT_EQ(fs::hard_link_count(outside / "secret"), 1U);
    }

    fs::path destination = root / "Users/Shared/Content";
    fs::path outside = root / "outside";
};

TEST_F(HelperToolBoundary, ExtractsOnlyThePlainFilesAndFoldersOfAPayload)
{
    useRealTar();
    auto const tree = root / "tree/Library";
    fs::create_directories(tree / "good");
    fs::create_directories(tree / "shared");
    test::writeFile(tree / "good/file", "good");
    test::writeFile(tree / "good/run", "run");
    fs::create_hard_link(tree / "good/file", tree / "twin");
    fs::create_symlink(outside / "secret", tree / "link");
    ASSERT_EQ(::mkfifo((tree / "pipe").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((tree / "good/file").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((tree / "good/run").c_str(), 04777), 0);
    ASSERT_EQ(::chmod((tree / "shared").c_str(), 03777), 0);
    if (::mknod((tree / "device").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        GTEST_SKIP() << "a character device for the payload needs the right to make one: " << std::strerror(errno);
    }

    EXPECT_EQ(extract(payloadOf(tree.parent_path())), yes);

    EXPECT_EQ(namesIn(destination), (std::set<std::string>{"good", "shared", "twin"}));
    EXPECT_EQ(test::readFile(destination / "good/file"), "good");
    EXPECT_EQ(test::readFile(destination / "twin"), "good");
    for (auto const& [name, mode] : {std::pair{"good/file", 0644U}, {"good/run", 0755U}, {"shared", 0755U}}) {
        EXPECT_EQ(modeOf(destination / name), mode) << name;
        EXPECT_EQ(fs::status(destination / name).permissions() & ~fs::perms_mask, fs::no_perms);
    }
    expectOutsideUnchanged();
    EXPECT_THAT(systemLog(),
                AllOf(HasSubstr("<Warning>: Left out of the extraction: device (neither a file nor a folder)"),
                      HasSubstr("<Warning>: Left out of the extraction: pipe (neither a file nor a folder)"),
                      HasSubstr("<Warning>: Left out of the extraction: link (a link)")));
}

TEST_F(HelperToolBoundary, LeavesOutWhatATarCouldStillMakeOfAHostileArchive)
{
    // Real tar refuses these itself; the helper must not depend on it.
    test::installScriptedTool("/usr/bin/tar", R"(set -e
stat -c '%a %n' "$PWD" >"$PORTAVO_ROOT/workshop"
mkdir in open
printf in >in/file
ln in/file in/twin
ln "$PORTAVO_ROOT/outside/secret" hard
ln -s "$PORTAVO_ROOT/outside" escape
printf run >run
chmod 6777 run
chmod 1777 open)");

    EXPECT_EQ(extract(root / "Payload"), yes);

    EXPECT_THAT(test::readFile(root / "workshop"), testing::StartsWith("700 " + (destination / ".").string()));
    EXPECT_EQ(namesIn(destination), (std::set<std::string>{"in", "open", "run"}));
    EXPECT_EQ(namesIn(destination / "in"), (std::set<std::string>{"file", "twin"}));
    EXPECT_EQ(modeOf(destination / "run"), 0755U);
    EXPECT_EQ(modeOf(destination / "open"), 0755U);
    expectOutsideUnchanged();
    EXPECT_THAT(
        systemLog(),
        AllOf(HasSubstr("<Warning>: Left out of the extraction: hard (a hard link to a file outside the archive)"),
              HasSubstr("<Warning>: Left out of the extraction: escape (a link)")));
}

TEST_F(HelperToolBoundary, FailsAnExtractionThatWouldLeaveItsDestination)
{
    // Where a folder of the archive goes, a link leads outside.
    test::installScriptedTool("/usr/bin/tar", "mkdir folder && printf x >folder/planted");
    fs::create_directory_symlink(outside / "folder", destination / "folder");
    EXPECT_EQ(extract(root / "Payload"), no);
    EXPECT_TRUE(fs::is_symlink(destination / "folder"));

    // Where a file goes, a link is replaced rather than written through.
    test::installScriptedTool("/usr/bin/tar", "printf new >secret");
    fs::remove(destination / "folder");
    fs::create_symlink(outside / "secret", destination / "secret");
    EXPECT_EQ(extract(root / "Payload"), yes);
    EXPECT_FALSE(fs::is_symlink(destination / "secret"));
    EXPECT_EQ(test::readFile(destination / "secret"), "new");

    // tar itself refuses an entry that climbs out.
    useRealTar();
    auto const tree = root / "tree/Library/a";
    fs::create_directories(tree);
    test::writeFile(root / "tree/evil", "evil");
    auto const climbing = "cd '" + root.path().string()
                          + "/tree' && '" PROGRAM_BSDTAR
                            "' --format=odc -czf ../Payload -s ',^evil,./Library/../../../evil,' ./Library evil";
    ASSERT_EQ(std::system(climbing.c_str()), 0);
    EXPECT_EQ(extract(root / "Payload"), no);
    EXPECT_FALSE(exists(root / "evil"));
    EXPECT_FALSE(exists(root / "Users/evil"));

    expectOutsideUnchanged();
    EXPECT_THAT(systemLog(), HasSubstr("<Error>: error: folder: it would land outside the destination"));
    EXPECT_EQ(namesIn(destination), std::set<std::string>{"secret"}) << "no extraction folder is left behind";
}

TEST_F(HelperToolBoundary, HandsEachOptionToTarAsItsWordsAndRunsNothingThatTheySpell)
{
    useRealTar();
    auto const tree = root / "tree/Library";
    test::writeFile(tree / "file", "file");
    auto const payload = payloadOf(tree.parent_path());

    for (auto const* option :
         {"; touch X ;", "$(touch X)", "`touch X`", "--strip-components 2 && touch X", "| touch X"}) {
        EXPECT_EQ(extract(payload, {option}), no) << option;
    }
    EXPECT_EQ(extract(payload), yes);

    EXPECT_EQ(test::readFile(destination / "file"), "file");
    EXPECT_FALSE(exists(root / "X"));
    EXPECT_EQ(namesIn(destination), std::set<std::string>{"file"});
}

TEST_F(HelperToolBoundary, FollowsNoLinkBelowTheFolderThatARequestNames)
{
    test::writeFile(root / "new", "new");
    fs::create_symlink(outside / "secret", destination / "file");
    fs::create_symlink(outside / "created", destination / "dangling");
    fs::create_directory_symlink(outside / "folder", destination / "linked");
    fs::create_directories(destination / "tree");
    fs::create_directory_symlink(outside / "folder", destination / "tree/inner");
    fs::create_symlink(outside / "secret", destination / "tree/file");

    auto const at = [&](char const* name) { return (destination / name).string(); };
    std::vector<std::pair<XPCObject, XPCObject>> const steps{
        {toXPCObject(CopyFileRequest{path("new"), at("dangling"), false}), no},
        {toXPCObject(CopyFileRequest{path("new"), at("file"), true}), yes},
        {toXPCObject(CreateDirRequest{at("file/sub")}), no},
        {toXPCObject(CreateDirRequest{at("dangling")}), no},
        {toXPCObject(RemoveRequest{at("linked"), true}), yes},
        {toXPCObject(RemoveRequest{at("tree"), true}), yes},
    };
    for (auto const& [request, expected] : steps) {
        EXPECT_EQ(ask(request), expected) << testing::PrintToString(request);
    }

    EXPECT_EQ(test::readFile(destination / "file"), "new");
    EXPECT_FALSE(fs::is_symlink(destination / "file"));
    EXPECT_TRUE(fs::is_symlink(destination / "dangling"));
    EXPECT_EQ(namesIn(destination), (std::set<std::string>{"dangling", "file"}));
    expectOutsideUnchanged();
}

TEST_F(HelperToolBoundary, CopiesOnlyARegularFileAndWithoutItsRightsToRunAsItsOwner)
{
    auto const program = test::writeFile(root / "program", "program");
    ASSERT_EQ(::chmod(program.c_str(), 06777), 0);
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0666), 0) << "a pipe that nobody writes to would keep it waiting";

    EXPECT_EQ(ask(toXPCObject(CopyFileRequest{program.string(), (destination / "program").string()})), yes);
    EXPECT_EQ(ask(toXPCObject(CopyFileRequest{path("pipe"), (destination / "pipe").string()})), no);
    EXPECT_EQ(ask(toXPCObject(CopyFileRequest{destination.string(), (destination / "folder").string()})), no);

    EXPECT_EQ(test::readFile(destination / "program"), "program");
    EXPECT_EQ(modeOf(destination / "program"), 0755U);
    EXPECT_EQ(namesIn(destination), std::set<std::string>{"program"});
}

TEST_F(HelperToolBoundary, ReachesTheFolderThatARequestNamesThroughALink)
{
    fs::create_directories(root / "Volumes/Other/Content");
    fs::create_directory_symlink(root / "Volumes/Other/Content", root / "Moved Content");
    auto const library = path("Moved Content/Lumbra Library ä \"x\"");

    EXPECT_EQ(ask(toXPCObject(CreateDirRequest{library + "/Samples"})), yes);
    EXPECT_EQ(ask(toXPCObject(CreateDirRequest{path("Moved Content")})), yes);
    EXPECT_EQ(ask(toXPCObject(CopyFileRequest{(outside / "secret").string(), library + "/Samples/copy"})), yes);
    EXPECT_EQ(test::readFile(root / "Volumes/Other/Content/Lumbra Library ä \"x\"/Samples/copy"), "secret");
    EXPECT_EQ(ask(toXPCObject(RemoveRequest{library, true})), yes);
    EXPECT_TRUE(fs::is_empty(root / "Volumes/Other/Content"));

    test::installScriptedTool("/usr/bin/tar", "mkdir Samples && printf x >Samples/file");
    EXPECT_EQ(ask(toXPCObject(ExtractArchiveRequest{"Payload", path("Moved Content"), {}})), yes);
    EXPECT_EQ(test::readFile(root / "Volumes/Other/Content/Samples/file"), "x");
}

} // namespace
} // namespace qv::cloud::helper
