#include "helpertool/common/Common.h"
#include "platform/PreferenceDomain.h"
#include "platform/Root.h"
#include "platform/SystemLog.h"
#include "platform/detail/LocalSocket.h"
#include "platform/detail/MessageChannel.h"
#include "platform/service/CodeSignature.h"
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
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <future>
#include <vector>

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

/// A request as the application's client puts it on the socket.
std::string framed(XPCObject const& request, platform::detail::MessageId id = 1)
{
    auto const body = platform::toPropertyList(request).value();
    std::uint64_t const header[] = {id, body.size()};
    return std::string(reinterpret_cast<char const*>(header), sizeof header) + body;
}

constexpr auto python = "/usr/bin/python3";

/// A program started in the current root, with pipes to its standard input and from its standard output.
/// It is killed, if it still runs, at the end of the scope.
class Script
{
public:
    /// `passed` becomes its descriptor 3.
    explicit Script(std::vector<std::string> command, int passed = -1)
    {
        int input[2];
        int output[2];
        EXPECT_EQ(::pipe2(input, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(output, O_CLOEXEC), 0);
        m_input = platform::FileDescriptor(input[1]);
        m_output = platform::FileDescriptor(output[0]);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        if (passed >= 0) {
            posix_spawn_file_actions_adddup2(&actions, passed, 3);
        }
        posix_spawn_file_actions_addchdir_np(&actions, platform::root().c_str());

        std::vector<char*> argv;
        for (auto& word : command) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        EXPECT_EQ(::posix_spawn(&m_process, argv.front(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
    }

    ~Script()
    {
        if (m_process > 0) {
            ::kill(m_process, SIGKILL);
            wait();
        }
    }

    Script(Script const&) = delete;
    Script& operator=(Script const&) = delete;

    [[nodiscard]] pid_t process() const { return m_process; }

    /// The next line that it writes, without its newline. Empty once it has ended or the deadline has passed.
    std::string readLine()
    {
        std::string line;
        char next = 0;
        while (test::waitUntil([&] {
                   pollfd wait{.fd = m_output.get(), .events = POLLIN, .revents = 0};
                   return ::poll(&wait, 1, 0) > 0;
               })
               && ::read(m_output.get(), &next, 1) == 1 && next != '\n') {
            line += next;
        }
        return line;
    }

    void closeInput() { m_input.close(); }

    /// The raw status of waitpid.
    int wait()
    {
        int status = 0;
        ::waitpid(std::exchange(m_process, 0), &status, 0);
        return status;
    }

private:
    pid_t m_process = 0;
    platform::FileDescriptor m_input;
    platform::FileDescriptor m_output;
};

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

TEST_F(HelperTool, ChecksTheWriterOfEveryMessage)
{
    ASSERT_EQ(ask(versionRequest()), version);
    enum class Writer
    {
        Client,
        Stranger,
    };
    struct Case
    {
        char const* name;
        Writer begins;
        Writer ends;
        bool answered;
    };
    // The stranger inherited a connection that this program, the blessed client, made.
    test::writeFile(root / "writer.py", R"(
import os, sys
os.set_blocking(3, True)
os.write(3, open(sys.argv[1], "rb").read())
print("written", flush=True)
print("answered" if os.read(3, 1) else "refused", flush=True)
)");
    for (auto const& [name, begins, ends, answered] : {
             Case{"all by the client", Writer::Client, Writer::Client, true},
             Case{"all by the stranger", Writer::Stranger, Writer::Stranger, false},
             Case{"begun by the client, ended by the stranger", Writer::Client, Writer::Stranger, false},
             Case{"begun by the stranger, ended by the client", Writer::Stranger, Writer::Client, false},
         }) {
        SCOPED_TRACE(name);
        auto const made = root / name;
        auto const request = framed(toXPCObject(CreateDirRequest{made.string()}));
        auto const first = request.substr(0, request.size() / 2);
        auto const last = request.substr(first.size());
        test::writeFile(root / "part",
                        (begins == Writer::Stranger ? first : "") + (ends == Writer::Stranger ? last : ""));

        auto const socket = platform::detail::connectTo(helper.service().socket());
        ASSERT_TRUE(socket);
        if (begins == Writer::Client) {
            ASSERT_TRUE(socket.writeAll(first));
        }
        Script stranger({python, "writer.py", "part"}, socket.get());
        ASSERT_EQ(stranger.readLine(), "written");
        if (ends == Writer::Client) {
            ASSERT_TRUE(socket.writeAll(last));
        }
        EXPECT_EQ(stranger.readLine(), answered ? "answered" : "refused");
        EXPECT_EQ(exists(made), answered);
    }
    EXPECT_EQ(ask(versionRequest()), version);
    EXPECT_THAT(systemLog(), HasSubstr("<Notice>: Refused connection from client with bad signature"));
}

TEST_F(HelperTool, RefusesTheChildOfAConnectionWhoseMakerThenBecameTheClient)
{
    // Busy with an installation, the helper looks at the connection only after the exec.
    test::installScriptedTool("/usr/sbin/installer", "until [ -e go ]; do sleep 0.01; done");
    auto installed = send(connection, toXPCObject(installRequest()));
    auto const pipe = openPipe();

    test::writeFile(root / "request", framed(toXPCObject(CreateDirRequest{path("made")})));
    // Stopped by the tracing at its exec, the blessed program runs none of its own code.
    test::writeFile(root / "attacker.py", R"(
import ctypes, os, socket, sys
request = open("request", "rb").read()
helper = socket.socket(socket.AF_UNIX)
helper.connect("var/run/services/com.velmora.Portavo.Helper2")
execed, execing = os.pipe()
if os.fork() == 0:
    os.close(execing)
    os.read(execed, 1)
    helper.sendall(request)
    open("sent", "w").close()
    open("verdict.new", "w").write("answered" if helper.recv(1) else "refused")
    os.rename("verdict.new", "verdict")
    os._exit(0)
ctypes.CDLL(None).ptrace(0, 0, None, None)
os.execv(sys.argv[1], [sys.argv[1]])
)");
    auto const client = fs::read_symlink("/proc/self/exe");
    Script attacker({python, "attacker.py", client.string()});
    int status = 0;
    ASSERT_EQ(::waitpid(attacker.process(), &status, 0), attacker.process());
    ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTRAP) << "the attacker did not execute the client";
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(attacker.process()) + "/exe"), client);
    ASSERT_TRUE(test::waitUntil([&] { return exists(root / "sent"); }));

    test::writeFile(root / "go", "");
    EXPECT_EQ(installed.get(), code(0));
    ASSERT_TRUE(test::waitUntil([&] { return exists(root / "verdict"); }));
    EXPECT_EQ(test::readFile(root / "verdict"), "refused");
    EXPECT_FALSE(exists(root / "made"));
    EXPECT_EQ(ask(versionRequest()), version);
}

/// A copy of a program that is not the client, padded with a hole to `size` bytes.
fs::path paddedStranger(fs::path const& copy, std::uintmax_t size)
{
    fs::copy_file(PROGRAM_HELPER_STRANGER, copy);
    fs::resize_file(copy, size);
    return copy;
}

/// Pages of the file from `offset` on that are in memory, as they are once somebody has read them.
std::size_t pagesReadFrom(fs::path const& file, std::uintmax_t offset)
{
    auto const size = fs::file_size(file);
    auto const descriptor = platform::FileDescriptor::open(file, O_RDONLY);
    auto* const mapping = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor.get(), 0);
    EXPECT_NE(mapping, MAP_FAILED);
    auto const page = static_cast<std::uintmax_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((size + page - 1) / page);
    EXPECT_EQ(::mincore(mapping, size, resident.data()), 0);
    ::munmap(mapping, size);
    return static_cast<std::size_t>(std::count_if(resident.begin() + static_cast<std::ptrdiff_t>(offset / page + 1),
                                                  resident.end(), [](unsigned char flags) { return flags & 1; }));
}

constexpr std::uintmax_t largeExecutable = 300 * 1024 * 1024;
constexpr auto helperSocket = "var/run/services/com.velmora.Portavo.Helper2";

TEST_F(HelperTool, RefusesAStrangerOfAnotherSizeUnreadAndKeepsServing)
{
    auto const clientSize = fs::file_size("/proc/self/exe");
    auto const strangerSize = fs::file_size(PROGRAM_HELPER_STRANGER);
    ASSERT_GT(clientSize, strangerSize);
    ASSERT_EQ(ask(versionRequest()), version);
    test::writeFile(root / "request", framed(toXPCObject(CreateDirRequest{path("made")})));

    struct Case
    {
        char const* name;
        std::uintmax_t size;
        char const* connections;
    };
    for (auto const& [name, size, connections] : {
             Case{"many times the client's size", largeExecutable, "16"},
             Case{"the client's size", clientSize, "1"},
         }) {
        SCOPED_TRACE(name);
        auto const stranger = paddedStranger(root / name, size);
        Script strangers({stranger.string(), helperSocket, "request", connections});
        ASSERT_EQ(strangers.readLine(), "sent");

        // A new connection waits behind the strangers' ones.
        platform::ServiceConnection later(helper.service(), [](auto const&) {});
        auto answer = send(later, versionRequest());
        ASSERT_EQ(answer.wait_for(test::deadline), std::future_status::ready);
        EXPECT_EQ(answer.get(), version);
        EXPECT_EQ(strangers.readLine(), "refused");
        EXPECT_FALSE(exists(root / "made"));
        if (size == largeExecutable) {
            EXPECT_EQ(pagesReadFrom(stranger, strangerSize), 0U);
        }
    }
}

TEST_F(HelperTool, LearnsTheClientsSizeWhereTheBlessingPredatesIt)
{
    ASSERT_TRUE(
        platform::PreferenceDomain::inFile(helper.service().jobFile()).remove(platform::blessedClientKey::size));
    platform::stopService(helper.service());
    EXPECT_EQ(ask(versionRequest()), version);

    test::writeFile(root / "request", framed(toXPCObject(CreateDirRequest{path("made")})));
    auto const stranger = paddedStranger(root / "stranger", largeExecutable);
    Script strangers({stranger.string(), helperSocket, "request"});
    EXPECT_EQ(strangers.readLine(), "sent");
    EXPECT_EQ(strangers.readLine(), "refused");
    EXPECT_EQ(pagesReadFrom(stranger, fs::file_size(PROGRAM_HELPER_STRANGER)), 0U);
    EXPECT_FALSE(exists(root / "made"));
}

TEST_F(HelperTool, AnotherUserCannotHoldTheLaunchersLock)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can run a process as another user";
    }
    constexpr auto nobody = "65534";
    ASSERT_EQ(ask(versionRequest()), version);
    auto const services = helper.service().socket().parent_path();
    // It starts in the root, as somebody would who may enter it; the test's own folders above it are closed.
    test::writeFile(root / "holder.py", R"(
import fcntl, os, sys
try:
    os.listdir("var/run")
except OSError:
    print("cannot enter the root", flush=True)
    sys.exit(1)
held = []
for name in ("var/run/services", "var/run/services/.launcher.lock"):
    try:
        descriptor = os.open(name, os.O_RDONLY)
        fcntl.flock(descriptor, fcntl.LOCK_EX | fcntl.LOCK_NB)
        held.append(name)
    except OSError:
        pass
print(" ".join(held) or "nothing", flush=True)
sys.stdin.read()
)");
    struct Case
    {
        char const* name;
        std::optional<mode_t> folderMode;
        char const* held;
    };
    for (auto const& [name, folderMode, held] : {
             Case{"a folder as the launcher makes it", std::nullopt, "nothing"},
             Case{"a folder that an earlier version left open, without the lock", 0755, "var/run/services"},
         }) {
        SCOPED_TRACE(name);
        if (folderMode) {
            ASSERT_EQ(::chmod(services.c_str(), *folderMode), 0);
            fs::remove(services / ".launcher.lock");
        }
        Script holder(
            {"/usr/bin/setpriv", "--reuid", nobody, "--regid", nobody, "--clear-groups", python, "holder.py"});
        EXPECT_EQ(holder.readLine(), held);

        platform::ServiceConnection later(helper.service(), [](auto const&) {});
        auto answer = send(later, versionRequest());
        auto const status = answer.wait_for(test::deadline);
        holder.closeInput();
        EXPECT_EQ(status, std::future_status::ready);
        EXPECT_EQ(answer.get(), version);

        struct stat folder = {};
        ASSERT_EQ(::stat(services.c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 0777, 0700U);
        EXPECT_EQ(holder.wait(), 0);
    }
}

} // namespace
} // namespace qv::cloud::helper
