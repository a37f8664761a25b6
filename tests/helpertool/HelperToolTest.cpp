#include "helpertool/common/Common.h"
#include "platform/PreferenceDomain.h"
#include "platform/Root.h"
#include "platform/SystemLog.h"
#include "platform/detail/LocalSocket.h"
#include "platform/detail/MessageChannel.h"
#include "platform/detail/ProcessDescriptor.h"
#include "platform/detail/SocketOption.h"
#include "platform/files/Trust.h"
#include "platform/service/CodeSignature.h"
#include "platform/service/Launcher.h"
#include "platform/service/ServiceConnection.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"
#include "tests/support/helper/BlessedHelper.h"
#include "tests/support/helper/ScriptedTool.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace qv::cloud::helper {
namespace {

namespace fs = boost::filesystem;
using namespace std::string_literals;
using testing::AllOf;
using testing::Eq;
using testing::HasSubstr;
using testing::IsEmpty;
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

/// Makes this process, and every helper that it launches from now on, see a kernel that predates the socket options
/// for process descriptors and for refusing passed descriptors, as Debian 12's own does: setting or reading one fails
/// as unknown.
void pretendAnOlderKernel()
{
    using platform::detail::passProcessDescriptorOption;
    using platform::detail::passRightsOption;
    using platform::detail::peerProcessDescriptorOption;
    constexpr auto allow = SECCOMP_RET_ALLOW;
    constexpr auto unknown = SECCOMP_RET_ERRNO | ENOPROTOOPT;
    constexpr auto load = [](std::uint32_t offset) { return sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset); };
    // Jumps count the instructions that they pass over.
    std::array filter{
        load(offsetof(seccomp_data, arch)),
        sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 9),
        load(offsetof(seccomp_data, nr)),
        sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_setsockopt, 1, 0),
        sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getsockopt, 0, 6),
        load(offsetof(seccomp_data, args[1])),
        sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SOL_SOCKET, 0, 4),
        load(offsetof(seccomp_data, args[2])),
        sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, passProcessDescriptorOption, 3, 0),
        sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, peerProcessDescriptorOption, 2, 0),
        sock_filter BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, passRightsOption, 1, 0),
        sock_filter BPF_STMT(BPF_RET | BPF_K, allow),
        sock_filter BPF_STMT(BPF_RET | BPF_K, unknown),
    };
    sock_fprog const program{.len = filter.size(), .filter = filter.data()};
    ASSERT_EQ(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
    // On every thread: the helper is launched from the connection's own.
    ASSERT_EQ(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program), 0)
        << std::strerror(errno);

    platform::FileDescriptor const probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    for (auto const option : {passProcessDescriptorOption, passRightsOption}) {
        ASSERT_FALSE(platform::detail::switchOn(probe.get(), option)) << "this machine is not x86-64";
        EXPECT_EQ(errno, ENOPROTOOPT);
    }
}

/// Whether this kernel can keep a peer from passing descriptors at all.
bool kernelRefusesDescriptors()
{
    platform::FileDescriptor const probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return platform::detail::switchOff(probe.get(), platform::detail::passRightsOption);
}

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

    /// A step of a scripted tool that waits until `release`, and fails at the deadline.
    std::string untilReleased() const
    {
        EXPECT_EQ(::mkfifo((root / "go").c_str(), S_IRUSR | S_IWUSR), 0);
        return "timeout " + std::to_string(test::deadline.count()) + " sh -c 'read -r line <go' || exit 1";
    }

    void release()
    {
        // Held open, so that the line waits for a reader that has not opened its end yet.
        go = platform::FileDescriptor::open(root / "go", O_RDWR);
        EXPECT_TRUE(go.writeAll("go\n"));
    }

    /// Asks for an installation whose installer waits until `release`, keeping the helper's only thread from every
    /// other connection meanwhile.
    std::future<std::optional<XPCObject>> occupy(platform::ServiceConnection& through)
    {
        test::installScriptedTool("/usr/sbin/installer", untilReleased());
        auto installed = send(through, toXPCObject(installRequest()));
        installerOutput = openPipe();
        return installed;
    }

    std::future<std::optional<XPCObject>> occupy() { return occupy(connection); }

    void expectTheWriterOfEveryMessageChecked();

    test::TemporaryRoot root;
    test::BlessedHelper helper;
    platform::ServiceConnection connection{helper.service(), [](auto const&) {}};
    platform::FileDescriptor go;
    platform::FileDescriptor installerOutput;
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

/// As on the system that the root stands for, the root's "tmp" leads to "private/tmp", shared and sticky. The tests run
/// as root, whose link it then is; a link of another user there keeps the helper from starting.
TEST_F(HelperTool, MakesItsTemporaryFolderBehindALinkOfRootsAndRefusesOneOfAnotherUser)
{
    auto const shared = root / "private/tmp";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms(01777));
    fs::create_symlink("private/tmp", root / "tmp");
    ASSERT_EQ(ask(versionRequest()), version);
    ASSERT_FALSE(fs::is_empty(shared));
    EXPECT_THAT(fs::directory_iterator(shared)->path().filename().string(), testing::StartsWith("Portavo-"))
        << "its folder is where the link leads";
    EXPECT_EQ(std::system("'" PROGRAM_STANDIN_SYSTEM "' stop-helper"), 0);

    ASSERT_EQ(::lchown((root / "tmp").c_str(), 65534, 65534), 0);
    platform::ServiceConnection again(helper.service(), [](auto const&) {});
    EXPECT_EQ(send(again, versionRequest()).get(), std::nullopt);
    EXPECT_THAT(systemLog(), HasSubstr("Refused " + (root / "tmp").string()
                                       + " as the place of the temporary folders: it is a link of another user"));
}

/// The helper's temporary folder is root's, which no start of the application, run by the user, may remove: a helper
/// that is killed, as in mid-installation, leaves it to the next helper.
TEST_F(HelperTool, RemovesTheTemporaryFolderThatAKilledHelperLeft)
{
    ASSERT_EQ(ask(versionRequest()), version);
    auto const killed = platform::serviceProcess(helper.service()).value();
    auto const place = root / "tmp";
    std::vector<fs::path> left;
    for (auto const& entry : fs::directory_iterator(place)) {
        left.push_back(entry.path());
    }
    ASSERT_EQ(left.size(), 1U);
    test::writeFile(left.front() / "package/patched", "");
    ASSERT_EQ(::kill(killed, SIGKILL), 0);
    ASSERT_TRUE(test::waitUntil([&] { return platform::serviceProcess(helper.service()) != killed; }));

    platform::ServiceConnection again(helper.service(), [](auto const&) {});
    ASSERT_EQ(send(again, versionRequest()).get(), version);

    EXPECT_FALSE(fs::exists(left.front()));
    EXPECT_EQ(std::distance(fs::directory_iterator(place), {}), 1) << "the folder of the helper that runs";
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
    EXPECT_THAT(systemLog(), HasSubstr("<Error>: error: " + path("c/d/kept") + ": File exists"));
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
    auto const archive = test::writeFile(root / (name + ".payload"), "").string();
    auto const destination = (root / name).string();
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
        // tar reads the archive that was examined from its standard input.
        {toXPCObject(ExtractArchiveRequest{archive, destination, {"--strip-components 2"}}), yes,
         "tar|xvf|-|--strip-components|2|--no-same-owner|--no-same-permissions"},
        // pkgutil too reads the examined package from its standard input, and works in the folder that was examined.
        {toXPCObject(ExpandPackageRequest{archive, destination}), yes, "pkgutil|--expand|/dev/stdin|" + name},
    };
    for (auto const& [request, reply, call] : cases) {
        EXPECT_EQ(ask(request), reply);
        EXPECT_EQ(test::readFile(root / "called"), call + '|');
    }
    EXPECT_FALSE(exists(root / "evil"));
    // The log names what was run, and the file that it read.
    EXPECT_THAT(systemLog(), AllOf(HasSubstr("<Notice>: Preferences: (pkgutil --expand /dev/stdin \"a "),
                                   HasSubstr("<Notice>: Preferences: (tar xvf - --strip-components 2 --no-same-owner "
                                             "--no-same-permissions <\""
                                             + path("a "))));

    test::installScriptedTool("/usr/sbin/pkgutil", "exit 1");
    EXPECT_EQ(ask(toXPCObject(ExpandPackageRequest{archive, path("d")})), no);
    EXPECT_THAT(systemLog(), HasSubstr("<Error>: error: " + path("d") + ": pkgutil failed with exit code 1"));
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

TEST_F(HelperTool, HandsTheInstallerThePackageThatItCheckedWhateverItsPathLeadsToLater)
{
    auto const elsewhere = test::writeFile(root / "elsewhere/a.pkg", "elsewhere").parent_path();
    std::vector<std::pair<char const*, std::function<void(fs::path const&)>>> const swaps{
        {"the package",
         [](fs::path const& package) {
             fs::rename(package, package.string() + ".checked");
             test::writeFile(package, "elsewhere");
         }},
        {"a folder on its way",
         [&](fs::path const& package) {
             auto const folder = package.parent_path();
             fs::rename(folder, folder.string() + ".checked");
             fs::create_directory_symlink(elsewhere, folder);
         }},
    };
    for (auto const& [swapped, swap] : swaps) {
        SCOPED_TRACE(swapped);
        fs::remove_all(root / "Volumes");
        fs::remove(root / "go");
        test::installScriptedTool("/usr/sbin/installer", untilReleased() + R"(; cat "$2" >"$PORTAVO_ROOT/read")");
        auto request = installRequest();
        request.pkg = test::writeFile(root / "Volumes/Medium/Installers/a.pkg", "checked").string();

        auto installed = send(connection, toXPCObject(request));
        // Made once the package has been checked, and before the installer is started.
        auto const pipe = openPipe();
        swap(request.pkg);
        release();
        EXPECT_EQ(installed.get(), code(0));
        EXPECT_EQ(test::readFile(root / "read"), "checked");
    }
    EXPECT_THAT(systemLog(),
                HasSubstr("The installer reads " + path("Volumes/Medium/Installers/a.pkg") + " as /dev/fd/"));

    ASSERT_EQ(::mkfifo(path("pipe.pkg").c_str(), 0666), 0) << "a pipe that nobody writes to would keep it waiting";
    auto request = installRequest();
    for (auto const* notAPackage : {"Volumes", "pipe.pkg"}) {
        request.pkg = path(notAPackage);
        EXPECT_EQ(ask(toXPCObject(request)), code(4)) << notAPackage;
    }
}

TEST_F(HelperTool, AnotherConnectionWaitsForAnInstallationAndStaysOutOfItsOutput)
{
    test::installScriptedTool("/usr/sbin/installer", "echo installer; " + untilReleased() + "; touch done");
    test::installScriptedTool("/usr/bin/tar", R"(echo tar; echo tar >&2; test -e "$PORTAVO_ROOT/done")");
    fs::create_directory(root / "d");
    test::writeFile(root / "s", "");
    platform::ServiceConnection second(helper.service(), [](auto const&) {});
    ASSERT_EQ(send(second, versionRequest()).get(), version);

    auto installed = send(connection, toXPCObject(installRequest()));
    auto const pipe = openPipe();
    auto extracted = send(second, toXPCObject(ExtractArchiveRequest{path("s"), path("d")}));
    release();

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
        // What a scripted tar is handed, and does not read.
        test::writeFile(root / "Payload", "");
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

    /// The same of the entries in an mtree list, which may name what the file system would not let us make here: a
    /// device, or a folder that keeps us from writing the files that it holds. "contents=NAME" is a file in the root.
    fs::path payloadListing(std::string const& entries) const
    {
        test::writeFile(root / "entries", "#mtree\n" + entries);
        auto const command =
            "cd '" + root.path().string() + "' && '" PROGRAM_BSDTAR "' --format=odc -czf Payload @entries";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return root / "Payload";
    }

    /// Starts the helper as `scripts/run` starts it for a user who is not root, to serve every connection from now on
    /// for as long as it runs, and gives its process.
    [[nodiscard]] int startForAUserWhoIsNotRoot()
    {
        test::runAsAnOrdinaryUser([&] {
            platform::ServiceConnection ordinary(helper.service(), [](auto const&) {});
            EXPECT_EQ(send(ordinary, versionRequest()).get(), version);
        });
        auto const process = platform::serviceProcess(helper.service()).value();
        EXPECT_TRUE(test::lacksAdministratorRightsOverFiles(process));
        return process;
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

    /// Makes `path` belong to the neighbour, a user of their own, without following a link.
    static void giveToTheNeighbour(fs::path const& path)
    {
        ASSERT_EQ(::lchown(path.c_str(), neighbour, neighbour), 0) << path;
    }

    /// Whether the neighbour manages to rename `from` over `to`.
    static bool neighbourRenames(fs::path const& from, fs::path const& to)
    {
        auto const id = std::to_string(neighbour);
        Script renaming({"/usr/bin/setpriv", "--reuid", id, "--regid", id, "--clear-groups", python, "-c",
                         "import os, sys\ntry:\n    os.rename(sys.argv[1], sys.argv[2]); print('renamed')\n"
                         "except OSError as error:\n    print(error)",
                         from.string(), to.string()});
        auto const said = renaming.readLine();
        EXPECT_EQ(renaming.wait(), 0);
        return said == "renamed";
    }

    void expectFoldersOpenToOthersRefusedAndLeftAsTheyAre();

    static constexpr unsigned neighbour = 65534;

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
    // Only root may make a device; the rest of the payload is hostile enough without one.
    auto const withDevice = ::mknod((tree / "device").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;

    EXPECT_EQ(extract(payloadOf(tree.parent_path())), yes);

    EXPECT_EQ(namesIn(destination), (std::set<std::string>{"good", "shared", "twin"}));
    EXPECT_EQ(test::readFile(destination / "good/file"), "good");
    EXPECT_EQ(test::readFile(destination / "twin"), "good");
    for (auto const& [name, mode] : {std::pair{"good/file", 0644U}, {"good/run", 0755U}, {"shared", 0755U}}) {
        EXPECT_EQ(modeOf(destination / name), mode) << name;
    }
    expectOutsideUnchanged();
    EXPECT_THAT(systemLog(),
                AllOf(HasSubstr("<Warning>: Left out of the extraction: pipe (neither a file nor a folder)"),
                      HasSubstr("<Warning>: Left out of the extraction: link (a link)")));
    if (withDevice) {
        EXPECT_THAT(systemLog(),
                    HasSubstr("<Warning>: Left out of the extraction: device (neither a file nor a folder)"));
    }
}

TEST_F(HelperToolBoundary, FillsReadOnlyFoldersAndTellsWhyTarFailedForAUserWhoIsNotRoot)
{
    useRealTar();
    auto const process = startForAUserWhoIsNotRoot();
    test::writeFile(root / "content", "content");
    auto const readOnlyFolders = [](std::string const& name) {
        return "./Library type=dir mode=0755\n./Library/" + name + " type=dir mode=0555\n./Library/" + name
               + "/inner type=dir mode=0555\n./Library/" + name + "/inner/file type=file mode=0644 contents=content\n";
    };

    EXPECT_EQ(extract(payloadListing(readOnlyFolders("sealed"))), yes);

    EXPECT_EQ(namesIn(destination), std::set<std::string>{"sealed"}) << "no extraction folder is left behind";
    EXPECT_EQ(test::readFile(destination / "sealed/inner/file"), "content");
    EXPECT_EQ(modeOf(destination / "sealed"), 0555U);
    EXPECT_EQ(modeOf(destination / "sealed/inner"), 0555U);

    // Only the system's administrator may make a device, so tar fails, and leaves read-only folders behind it.
    EXPECT_EQ(extract(payloadListing(readOnlyFolders("locked") + "./Library/device type=char device=native,1,3\n")),
              no);

    EXPECT_EQ(namesIn(destination), std::set<std::string>{"sealed"}) << "no extraction folder is left behind";
    EXPECT_THAT(systemLog(),
                AllOf(HasSubstr("<Error>: From tar: x device: Can't create 'device'"),
                      HasSubstr("<Error>: error: " + destination.string() + ": tar failed with exit code 1"),
                      Not(HasSubstr("From tar: x locked"))));

    EXPECT_EQ(ask(toXPCObject(RemoveRequest{(destination / "sealed").string(), true})), yes);
    EXPECT_EQ(namesIn(destination), std::set<std::string>{});
    EXPECT_EQ(platform::serviceProcess(helper.service()), process) << "the same helper served it all";
}

TEST_F(HelperToolBoundary, FillsItsOwnClosedFoldersAgainAndClosesThemHoweverThatEndsForAUserWhoIsNotRoot)
{
    useRealTar();
    auto const process = startForAUserWhoIsNotRoot();
    test::writeFile(root / "first", "first");
    test::writeFile(root / "second", "second");
    // "hidden" does not even let its owner read it.
    auto const closedFolders = [](std::string const& contents, std::string const& inner) {
        return "./Library type=dir mode=0755\n./Library/sealed type=dir mode=0555\n" + inner
               + "./Library/hidden type=dir mode=0111\n./Library/hidden/file type=file mode=0644 contents=" + contents
               + "\n";
    };
    auto const innerFolder = [](std::string const& contents) {
        return "./Library/sealed/inner type=dir mode=0555\n./Library/sealed/inner/file type=file mode=0644 contents="
               + contents + "\n";
    };
    struct Case
    {
        char const* name;
        std::string listing;
        XPCObject reply;
        char const* contents;
    };
    for (auto const& [name, listing, reply, contents] : {
             Case{"the first time", closedFolders("first", innerFolder("first")), yes, "first"},
             Case{"again, as a repair or an update does", closedFolders("second", innerFolder("second")), yes,
                  "second"},
             Case{"with a file where a folder is",
                  closedFolders("second", "./Library/sealed/inner type=file mode=0644 contents=first\n"), no, "second"},
         }) {
        SCOPED_TRACE(name);

        EXPECT_EQ(extract(payloadListing(listing)), reply);

        EXPECT_EQ(namesIn(destination), (std::set<std::string>{"hidden", "sealed"}))
            << "no extraction folder is left behind";
        EXPECT_EQ(test::readFile(destination / "sealed/inner/file"), contents);
        EXPECT_EQ(test::readFile(destination / "hidden/file"), contents);
        for (auto const& [folder, mode] : {std::pair{"sealed", 0555U}, {"sealed/inner", 0555U}, {"hidden", 0111U}}) {
            EXPECT_EQ(modeOf(destination / folder), mode) << folder;
        }
    }
    EXPECT_THAT(systemLog(), HasSubstr("<Error>: error: sealed/inner: a folder is in the way"));
    EXPECT_EQ(platform::serviceProcess(helper.service()), process) << "the same helper served it all";
}

TEST_F(HelperToolBoundary, RemovesWhatAStoppedExtractionLeftBehindBeforeTheNext)
{
    // It waits in the root, where the pipe that releases it is.
    test::installScriptedTool("/usr/bin/tar",
                              "mkdir big && printf x >big/file && cd \"$PORTAVO_ROOT\" && " + untilReleased());
    auto stopped = send(connection, toXPCObject(ExtractArchiveRequest{path("Payload"), destination.string(), {}}));
    auto const tarHasMadeItsFile = [&] {
        boost::system::error_code error;
        for (fs::recursive_directory_iterator entry(destination, error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().filename() == "file" && entry->path().parent_path().filename() == "big") {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(test::waitUntil(tarHasMadeItsFile));

    platform::stopService(helper.service());
    // Lets the part of the scripted tar that waits in a process group of its own end too.
    release();
    ASSERT_EQ(stopped.wait_for(test::deadline), std::future_status::ready);
    EXPECT_EQ(stopped.get(), std::nullopt);
    auto const left = namesIn(destination);
    ASSERT_EQ(left.size(), 1U);
    EXPECT_THAT(*left.begin(), testing::StartsWith(".extracting."));

    test::installScriptedTool("/usr/bin/tar", "printf x >file");
    platform::ServiceConnection again(helper.service(), [](auto const&) {});
    EXPECT_EQ(send(again, toXPCObject(ExtractArchiveRequest{path("Payload"), destination.string(), {}})).get(), yes);

    EXPECT_EQ(namesIn(destination), std::set<std::string>{"file"});
    EXPECT_THAT(systemLog(), HasSubstr("<Notice>: Removed the extraction folder " + *left.begin()
                                       + ", which a stopped extraction left"));
}

TEST_F(HelperToolBoundary, KeepsTheFolderThatTarWorksInPrivateFromAnEntryThatNamesIt)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> const version(::popen("/usr/bin/tar --version 2>&1", "r"),
                                                                  ::pclose);
    std::array<char, 64> firstLine{};
    if (!version || !std::fgets(firstLine.data(), firstLine.size(), version.get())
        || !std::string_view(firstLine.data()).starts_with("tar (GNU tar)")) {
        GTEST_SKIP() << "the tar that gives the folder that it works in the mode of such an entry is not installed";
    }
    // That tar, followed by a look at the folder that only the helper may enter.
    test::installScriptedTool("/usr/bin/tar", "/usr/bin/tar \"$@\" || exit; stat -c %a '" + destination.string()
                                                  + "'/.extracting.* >\"$PORTAVO_ROOT/private\"");
    auto const tree = root / "tree";
    test::writeFile(tree / "a/b/c/file", "file");
    // "a/b/./" is "." once two of its names are stripped.
    auto const command = "cd '" + tree.string() + "' && '" PROGRAM_BSDTAR "' -cf ../Payload -n -s ',^a/b$,a/b/./,' "
                         + "a/b a/b/c a/b/c/file";
    ASSERT_EQ(std::system(command.c_str()), 0);

    EXPECT_EQ(extract(root / "Payload"), yes);

    EXPECT_EQ(test::readFile(root / "private"), "700\n");
    EXPECT_EQ(namesIn(destination), std::set<std::string>{"c"});
    EXPECT_EQ(test::readFile(destination / "c/file"), "file");
}

TEST_F(HelperToolBoundary, RefusesAPayloadNestedDeeperThanAnyLibraryAndLeavesNothingBehind)
{
    useRealTar();
    auto const tree = root / "tree/Library";
    test::writeFile(tree / "file", "file");
    auto const nested = [](int folders) {
        std::string name = "./Library/x";
        for (int i = 0; i < folders; ++i) {
            name += "/d";
        }
        return name + "/f";
    };
    struct Case
    {
        char const* name;
        int folders;
        XPCObject reply;
    };
    // "x" is the first folder below the destination.
    for (auto const& [name, folders, reply] : {
             Case{"as deep as a payload may go", 127, yes},
             Case{"a name of 50 KB that tar extracts", 25'000, no},
         }) {
        SCOPED_TRACE(name);
        auto const payload = root / "Payload";
        auto const command = "cd '" + tree.parent_path().string() + "' && '" PROGRAM_BSDTAR "' --format=odc -czf '"
                             + payload.string() + "' -s ',^\\./Library/file$," + nested(folders) + ",' ./Library/file";
        ASSERT_EQ(std::system(command.c_str()), 0);

        EXPECT_EQ(extract(payload), reply);

        EXPECT_EQ(namesIn(destination), reply == yes ? std::set<std::string>{"x"} : std::set<std::string>{})
            << "no extraction folder is left behind";
        if (reply == yes) {
            EXPECT_EQ(test::readFile(destination / nested(folders).substr(std::strlen("./Library/"))), "file");
        }
        EXPECT_EQ(ask(versionRequest()), version);
        EXPECT_EQ(ask(toXPCObject(RemoveRequest{(destination / "x").string(), true})), yes);
    }
    EXPECT_THAT(systemLog(), HasSubstr("<Error>: error: x/d/d/d"));
    EXPECT_THAT(systemLog(), HasSubstr("d: it lies more than 128 folders deep"));
}

TEST_F(HelperToolBoundary, RemovesATreeOfAnyDepthThatANeighbourPlanted)
{
    constexpr int depth = 40'000;
    auto const make = "cd '" + destination.string() + "' && " + python + " -c 'import os\nfor _ in range("
                      + std::to_string(depth) + "):\n    os.mkdir(\"d\"); os.chdir(\"d\")\nopen(\"f\", \"w\").close()'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    fs::create_directory_symlink(outside / "folder", destination / "d/d/d/linked");

    EXPECT_EQ(ask(toXPCObject(RemoveRequest{(destination / "d").string(), true})), yes);

    EXPECT_EQ(namesIn(destination), std::set<std::string>{});
    expectOutsideUnchanged();
}

TEST_F(HelperToolBoundary, RefusesAnArchiveThatIsNoPlainFileWithoutWaitingForIt)
{
    useRealTar();
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0666), 0);
    fs::create_directories(root / "work/part.pkg");
    fs::create_symlink(root / "fifo", root / "work/part.pkg/Payload");
    platform::ServiceConnection other(helper.service(), [](auto const&) {});

    for (auto const& source : {root / "work/part.pkg/Payload", root / "fifo", root / "work", root / "missing"}) {
        SCOPED_TRACE(source.string());
        auto reply =
            send(connection,
                 toXPCObject(ExtractArchiveRequest{source.string(), destination.string(), {"--strip-components 2"}}));
        auto const answered = reply.wait_for(test::deadline) == std::future_status::ready;
        if (!answered) {
            // A writer ends the wait, so that the helper can answer the rest.
            auto const writer = platform::FileDescriptor::open(root / "fifo", O_WRONLY);
        }
        EXPECT_TRUE(answered);
        EXPECT_EQ(reply.get(), no);
        EXPECT_EQ(send(other, versionRequest()).get(), version);
    }
    EXPECT_EQ(namesIn(destination), std::set<std::string>{});
    EXPECT_THAT(systemLog(), HasSubstr("Payload: it is not a plain file"));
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

TEST_F(HelperToolBoundary, RefusesAPathThatClimbsOutOfALinkAsEveryRequestNamesIt)
{
    // ".." after "link" is "elsewhere" to the kernel, yet "x" to whoever cuts the text: no request may read the one and
    // write the other.
    auto const x = root / "x";
    auto const elsewhere = root / "elsewhere";
    fs::create_directories(x);
    fs::create_directories(elsewhere / "deep");
    fs::create_directory_symlink(elsewhere / "deep", x / "link");
    test::writeFile(root / "source", "source");
    auto const climbing = [&](char const* name) { return (x / "link/.." / name).string(); };

    struct Case
    {
        char const* name;
        XPCObject request;
        /// Whether `name` is there, in both folders, before and after.
        bool there;
    };
    for (auto const& [name, request, there] : {
             Case{"source", toXPCObject(CopyFileRequest{climbing("source"), path("copy")}), true},
             Case{"destination", toXPCObject(CopyFileRequest{path("source"), climbing("destination")}), false},
             Case{"made", toXPCObject(CreateDirRequest{climbing("made")}), false},
             Case{"removed", toXPCObject(RemoveRequest{climbing("removed"), true}), true},
         }) {
        SCOPED_TRACE(name);
        if (there) {
            test::writeFile(x / name, "text");
            test::writeFile(elsewhere / name, "kernel");
        }
        EXPECT_EQ(ask(request), no);
        EXPECT_EQ(exists(x / name), there);
        EXPECT_EQ(exists(elsewhere / name), there);
        EXPECT_THAT(systemLog(), HasSubstr(climbing(name) + ": it names \".\" or \"..\""));
    }
    EXPECT_FALSE(exists(root / "copy"));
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

TEST_F(HelperToolBoundary, RunsTarWithNoOptionButTheInstallersOwn)
{
    useRealTar();
    auto const tree = root / "tree/Library";
    test::writeFile(tree / "file", "file");
    auto const payload = payloadOf(tree.parent_path());
    // What tar would run to decompress the payload.
    auto const program = test::writeFile(root / "program", "#!/bin/sh\ntouch '" + path("ran") + "'\nexec gzip -dc\n");
    fs::permissions(program, fs::perms::owner_all);

    // tar works in a folder five levels below the root, and the root's own name holds a blank.
    std::string const fromTarsFolder = "../../../../../";
    std::vector<std::vector<std::string>> const refused{
        {"--strip-components 2", "--use-compress-program=" + fromTarsFolder + "program"},
        {"--strip-components 2", "-C " + fromTarsFolder + "outside"},
        {"-C", fromTarsFolder + "outside", "--strip-components 2"},
        {"--strip-components 2 -P"},
        {"--strip-components"},
        {"--strip-components 129"},
        {"--strip-components -1"},
        {"--strip-components=2"},
    };
    for (auto const& options : refused) {
        EXPECT_EQ(extract(payload, options), no) << testing::PrintToString(options);
    }
    EXPECT_FALSE(exists(root / "ran"));
    expectOutsideUnchanged();
    EXPECT_EQ(namesIn(destination), std::set<std::string>{});
    EXPECT_THAT(systemLog(),
                HasSubstr("<Error>: error: " + payload.string() + R"(: tar is not run with the option "-C")"));

    for (std::vector<std::string> const& options :
         {std::vector<std::string>{"--strip-components 2"}, std::vector<std::string>{" --strip-components\t", "2 "}}) {
        EXPECT_EQ(extract(payload, options), yes) << testing::PrintToString(options);
        EXPECT_EQ(test::readFile(destination / "file"), "file");
    }
}

TEST_F(HelperToolBoundary, CopiesASparseFileWithItsHoles)
{
    constexpr off_t size = 256 << 20;
    constexpr std::array<off_t, 3> written{0, 100 << 20, size - 4};
    auto const empty = root / "empty";
    auto const pieces = root / "pieces";
    for (auto const& file : {empty, pieces}) {
        platform::FileDescriptor const sparse(::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        ASSERT_EQ(::ftruncate(sparse.get(), size), 0);
        if (file == pieces) {
            for (auto const offset : written) {
                ASSERT_EQ(::pwrite(sparse.get(), "data", 4, offset), 4);
            }
        }
    }
    auto const blocksOf = [](fs::path const& file) {
        struct stat status = {};
        EXPECT_EQ(::stat(file.c_str(), &status), 0);
        return status.st_blocks;
    };

    for (auto const& source : {empty, pieces}) {
        auto const copy = destination / source.filename();
        EXPECT_EQ(ask(toXPCObject(CopyFileRequest{source.string(), copy.string()})), yes);
        EXPECT_EQ(fs::file_size(copy), static_cast<std::uintmax_t>(size));
        EXPECT_LE(blocksOf(copy), blocksOf(source)) << source;
    }
    EXPECT_EQ(blocksOf(destination / "empty"), 0);
    platform::FileDescriptor const copy(::open((destination / "pieces").c_str(), O_RDONLY | O_CLOEXEC));
    for (auto const offset : written) {
        std::array<char, 6> around{};
        EXPECT_EQ(::pread(copy.get(), around.data(), around.size(), std::max<off_t>(offset - 1, 0)),
                  offset == size - 4 ? 5 : 6);
        EXPECT_EQ(std::string(around.data(), 5), offset == 0 ? "data\0"s : "\0data"s) << offset;
    }
}

TEST_F(HelperToolBoundary, CopiesWholeAFileThatClaimsNoSize)
{
    // The kernel makes it up as it is read, and says that it holds nothing.
    fs::path const source = "/proc/version";
    auto const copy = destination / "version";

    EXPECT_EQ(ask(toXPCObject(CopyFileRequest{source.string(), copy.string()})), yes);
    EXPECT_THAT(test::readFile(copy), AllOf(Not(IsEmpty()), Eq(test::readFile(source))));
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
    EXPECT_EQ(ask(toXPCObject(ExtractArchiveRequest{path("Payload"), path("Moved Content"), {}})), yes);
    EXPECT_EQ(test::readFile(root / "Volumes/Other/Content/Samples/file"), "x");
}

TEST_F(HelperToolBoundary, FollowsALinkOnTheWayToTheFolderThatARequestNamesOnlyWhenItIsOurs)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    // A neighbour who may write in the shared folder puts a link where the maker's folder goes.
    auto const planted = root / "Users/Shared/Velmora";
    fs::create_directory_symlink(outside, planted);
    test::installScriptedTool("/usr/bin/tar", "mkdir Samples && printf x >Samples/file");
    test::writeFile(root / "new", "new");

    auto const at = [&](char const* name) { return (planted / name).string(); };
    struct Case
    {
        XPCObject request;
        std::function<bool()> happened;
    };
    std::vector<Case> const cases{
        {toXPCObject(CreateDirRequest{at("Lumbra/Samples")}), [&] { return is_directory(outside / "Lumbra/Samples"); }},
        {toXPCObject(CopyFileRequest{path("new"), at("Lumbra/copy"), false}),
         [&] { return exists(outside / "Lumbra/copy"); }},
        {toXPCObject(RemoveRequest{at("secret"), false}), [&] { return !exists(outside / "secret"); }},
        {toXPCObject(ExtractArchiveRequest{path("Payload"), at("folder"), {}}),
         [&] { return exists(outside / "folder/Samples/file"); }},
    };

    ASSERT_EQ(::lchown(planted.c_str(), 65534, 65534), 0);
    for (auto const& [request, happened] : cases) {
        EXPECT_EQ(ask(request), no) << testing::PrintToString(request);
        EXPECT_FALSE(happened()) << testing::PrintToString(request);
    }
    expectOutsideUnchanged();
    EXPECT_THAT(systemLog(), HasSubstr("<Error>: " + planted.string() + " is a link of another user: not followed"));

    ASSERT_EQ(::lchown(planted.c_str(), ::geteuid(), ::getegid()), 0);
    for (auto const& [request, happened] : cases) {
        EXPECT_EQ(ask(request), yes) << testing::PrintToString(request);
        EXPECT_TRUE(happened()) << testing::PrintToString(request);
    }
}

TEST_F(HelperToolBoundary, PutsNothingIntoAFolderOfAnotherUserBelowTheFolderThatARequestNames)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    useRealTar();
    // Everybody may make folders in the shared folder, and a neighbour makes the one that a payload fills before it
    // is installed: whatever lands in it, they could replace.
    ASSERT_EQ(::chmod(destination.c_str(), 01777), 0);
    auto const neighbours = destination / "Samples";
    fs::create_directory(neighbours);
    auto const tree = root / "tree/Library";
    test::writeFile(tree / "Samples/file", "genuine");
    auto const payload = payloadOf(tree.parent_path());
    test::writeFile(root / "new", "new");

    auto const at = [&](char const* name) { return (neighbours / name).string(); };
    // Each request and what it puts into the folder when it is served.
    std::vector<std::pair<XPCObject, std::string>> const requests{
        {toXPCObject(ExtractArchiveRequest{payload.string(), destination.string(), {"--strip-components 2"}}), "file"},
        {toXPCObject(CreateDirRequest{at("Sub/Inner")}), "Sub"},
        {toXPCObject(CopyFileRequest{path("new"), at("copy"), false}), "copy"},
    };
    auto const makeTheFolderItself = toXPCObject(CreateDirRequest{neighbours.string()});

    ASSERT_EQ(::chown(neighbours.c_str(), 65534, 65534), 0);
    for (auto const& [request, put] : requests) {
        EXPECT_EQ(ask(request), no) << testing::PrintToString(request);
    }
    EXPECT_EQ(ask(makeTheFolderItself), no) << "it is not there for us to fill";
    EXPECT_EQ(namesIn(neighbours), std::set<std::string>{});
    EXPECT_THAT(systemLog(),
                AllOf(HasSubstr("<Error>: error: Samples: it is a folder of another user: not entered"),
                      HasSubstr("<Error>: " + neighbours.string() + " is a folder of another user: not entered")));

    ASSERT_EQ(::chown(neighbours.c_str(), ::geteuid(), ::getegid()), 0);
    for (auto const& [request, put] : requests) {
        EXPECT_EQ(ask(request), yes) << testing::PrintToString(request);
    }
    EXPECT_EQ(ask(makeTheFolderItself), yes);
    EXPECT_EQ(namesIn(neighbours), (std::set<std::string>{"Sub", "copy", "file"}));
    EXPECT_EQ(test::readFile(neighbours / "file"), "genuine");
}

TEST_F(HelperToolBoundary, ReadsASourceOnlyThroughFoldersAndLinksOfOursAndNoLinkAtItsEnd)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder or a link to another user";
    }
    useRealTar();
    // Files that the neighbour could read but for the folder around them, which only we may enter.
    auto const hidden = root / "hidden";
    test::writeFile(hidden / "secret.txt", "secret");
    test::writeFile(root / "tree/Library/Secret/file", "secret");
    fs::rename(payloadOf(root / "tree"), hidden / "archive");
    ASSERT_EQ(::chmod(hidden.c_str(), 0700), 0);

    auto const shared = root / "Users/Shared";
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    auto const medium = shared / "Medium";
    fs::create_directory(medium);
    auto const plant = [&](fs::path const& link, fs::path const& target) {
        fs::create_symlink(target, link);
        giveToTheNeighbour(link);
    };
    plant(medium / "readme.txt", hidden / "secret.txt");
    plant(medium / "Payload", hidden / "archive");
    giveToTheNeighbour(medium);
    plant(shared / "readme.txt", hidden / "secret.txt");
    plant(shared / "Payload", hidden / "archive");
    plant(shared / "Hidden", hidden);
    fs::create_directory_symlink(hidden, root / "Ours");
    fs::create_symlink(hidden / "secret.txt", root / "our readme.txt");
    fs::create_symlink(hidden / "archive", root / "our Payload");

    auto const copy = root / "Applications/Velmora/readme.txt";
    struct Case
    {
        char const* name;
        fs::path text;
        fs::path archive;
        std::string logged;
    };
    for (auto const& [name, text, archive, logged] : {
             Case{"in a folder of the neighbour", medium / "readme.txt", medium / "Payload",
                  medium.string() + " is a folder of another user: not entered"},
             Case{"a link of the neighbour", shared / "readme.txt", shared / "Payload",
                  (shared / "readme.txt").string() + " is a link: not followed"},
             Case{"behind a link of the neighbour", shared / "Hidden/secret.txt", shared / "Hidden/archive",
                  (shared / "Hidden").string() + " is a link of another user: not followed"},
             Case{"a link of ours", root / "our readme.txt", root / "our Payload",
                  (root / "our Payload").string() + " is a link: not followed"},
         }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ask(toXPCObject(CopyFileRequest{text.string(), copy.string(), false})), no);
        EXPECT_EQ(extract(archive), no);
        EXPECT_FALSE(exists(copy.parent_path())) << "nothing is made for a source that is not read";
        EXPECT_EQ(namesIn(destination), std::set<std::string>{});
        EXPECT_THAT(systemLog(), HasSubstr("<Error>: " + logged));
    }

    // Behind a link of our own on the way, as a content folder moved elsewhere is.
    EXPECT_EQ(ask(toXPCObject(CopyFileRequest{path("Ours/secret.txt"), copy.string(), false})), yes);
    EXPECT_EQ(extract(root / "Ours/archive"), yes);
    EXPECT_EQ(test::readFile(copy), "secret");
    EXPECT_EQ(test::readFile(destination / "Secret/file"), "secret");
}

TEST_F(HelperToolBoundary, ExpandsOnlyAPackageOfOursIntoAFolderOfOurs)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder or a link to another user";
    }
    // The root's pkgutil, which expands what it is handed into a folder that it makes.
    test::installScriptedTool("/usr/sbin/pkgutil", R"(mkdir "$3" && cat "$2" >"$3/Payload")");
    auto const hidden = root / "hidden";
    test::writeFile(hidden / "secret.pkg", "secret");
    ASSERT_EQ(::chmod(hidden.c_str(), 0700), 0);
    auto const shared = root / "Users/Shared";
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    auto const plant = [&](fs::path const& link, fs::path const& target) {
        fs::create_symlink(target, link);
        giveToTheNeighbour(link);
    };
    plant(shared / "Medium.pkg", hidden / "secret.pkg");
    plant(shared / "Hidden", hidden);
    plant(shared / "Outside", outside);
    fs::create_symlink(hidden / "secret.pkg", root / "our.pkg");
    auto const genuine = test::writeFile(root / "genuine.pkg", "genuine");
    auto const expansion = destination / "expanded";

    for (auto const& source : {shared / "Medium.pkg", shared / "Hidden/secret.pkg", root / "our.pkg"}) {
        SCOPED_TRACE(source.string());
        EXPECT_EQ(ask(toXPCObject(ExpandPackageRequest{source.string(), expansion.string()})), no);
        EXPECT_EQ(namesIn(destination), std::set<std::string>{});
    }
    EXPECT_EQ(ask(toXPCObject(ExpandPackageRequest{genuine.string(), (shared / "Outside/expanded").string()})), no);
    expectOutsideUnchanged();
    EXPECT_THAT(systemLog(),
                HasSubstr("<Error>: " + (shared / "Outside").string() + " is a link of another user: not followed"));

    EXPECT_EQ(ask(toXPCObject(ExpandPackageRequest{genuine.string(), expansion.string()})), yes);
    EXPECT_EQ(test::readFile(expansion / "Payload"), "genuine");
}

TEST_F(HelperToolBoundary, WritesTheInstallersOutputThroughNoLinkOfAnotherUser)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    test::installScriptedTool("/usr/sbin/installer", "echo output; echo errors >&2");
    auto const shared = root / "Users/Shared";
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_symlink(outside / "secret", shared / "errors");
    giveToTheNeighbour(shared / "errors");
    fs::create_symlink(outside, shared / "Outside");
    giveToTheNeighbour(shared / "Outside");

    auto request = installRequest();
    request.fileErrName = (shared / "errors").string();
    auto installed = send(connection, toXPCObject(request));
    auto const pipe = openPipe();
    EXPECT_EQ(installed.get(), code(8));
    expectOutsideUnchanged();

    request = installRequest();
    request.fifoOutName = (shared / "Outside/pipe").string();
    EXPECT_EQ(ask(toXPCObject(request)), code(5));
    expectOutsideUnchanged();

    // Nor is anything but the pipe that it made removed afterwards, there or elsewhere.
    request = installRequest();
    request.fifoOutName = (outside / "secret").string();
    request.pkg = path("missing.pkg");
    EXPECT_EQ(ask(toXPCObject(request)), code(4));
    request.fifoOutName = (shared / "Outside/secret").string();
    request.pkg = path("missing.pkg");
    EXPECT_EQ(ask(toXPCObject(request)), code(4));
    expectOutsideUnchanged();
}

TEST_F(HelperToolBoundary, MakesTheInstallersPipeInNoFolderThatOthersMayWriteIn)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another group";
    }
    test::installScriptedTool("/usr/sbin/installer", "echo output");
    // Whoever may write in the folder could put a pipe of theirs in the place of ours before it is opened.
    auto const open = root / "Users/Shared/Open";
    auto const ofAnotherGroup = root / "Users/Shared/Group";
    fs::create_directories(open);
    fs::create_directories(ofAnotherGroup);
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(::chown(ofAnotherGroup.c_str(), 0, neighbour), 0);
    ASSERT_EQ(::chmod(ofAnotherGroup.c_str(), 0775), 0);

    for (auto const& folder : {open, ofAnotherGroup}) {
        SCOPED_TRACE(folder.string());
        auto request = installRequest();
        request.fifoOutName = (folder / "pipe").string();
        EXPECT_EQ(ask(toXPCObject(request)), code(5));
        EXPECT_EQ(namesIn(folder), std::set<std::string>{});
        EXPECT_THAT(systemLog(), HasSubstr("<Error>: " + folder.string() + " is a folder that others may write in"));
    }
    EXPECT_EQ(modeOf(open), 0777U);
    EXPECT_EQ(modeOf(ofAnotherGroup), 0775U);
}

/// Folders of ours that others may write in, as the destination, as the folder that a new one is made in, and on the
/// way to a closed one, below the shared folder, whose sticky bit keeps each user to their own names.
void HelperToolBoundary::expectFoldersOpenToOthersRefusedAndLeftAsTheyAre()
{
    useRealTar();
    auto const shared = root / "Users/Shared";
    auto const library = shared / "Open Library";
    auto const onTheWay = shared / "Open Way";
    auto const ofAnotherGroup = shared / "Group Library";
    fs::create_directories(library);
    fs::create_directories(onTheWay / "Velmora");
    fs::create_directories(onTheWay / "Closed");
    fs::create_directories(ofAnotherGroup);
    for (auto const& folder : {library, onTheWay, onTheWay / "Velmora"}) {
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    }
    ASSERT_EQ(::chown(ofAnotherGroup.c_str(), ::geteuid(), neighbour), 0);
    ASSERT_EQ(::chmod(ofAnotherGroup.c_str(), 0775), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    test::writeFile(root / "tree/Library/readme.txt", "genuine");
    auto const payload = payloadOf(root / "tree");
    test::writeFile(root / "new", "genuine");
    auto const modes = [&] {
        std::vector<unsigned> modes;
        for (auto const& folder :
             {shared, library, onTheWay, onTheWay / "Velmora", onTheWay / "Closed", ofAnotherGroup}) {
            modes.push_back(modeOf(folder));
        }
        return modes;
    };
    auto const before = modes();

    for (auto const& into : {library, ofAnotherGroup}) {
        SCOPED_TRACE(into.string());
        EXPECT_EQ(ask(toXPCObject(ExtractArchiveRequest{payload.string(), into.string(), {"--strip-components 2"}})),
                  no);
        EXPECT_EQ(namesIn(into), std::set<std::string>{});
    }
    EXPECT_EQ(ask(toXPCObject(CopyFileRequest{path("new"), (onTheWay / "Velmora/Lumbra/readme.txt").string()})), no);
    EXPECT_EQ(ask(toXPCObject(CreateDirRequest{(onTheWay / "Velmora/Other").string()})), no);
    EXPECT_EQ(namesIn(onTheWay / "Velmora"), std::set<std::string>{});

    // Passed on the way, it may be written in by others, and stays so.
    EXPECT_EQ(ask(toXPCObject(CopyFileRequest{path("new"), (onTheWay / "Closed/readme.txt").string()})), yes);
    EXPECT_EQ(ask(toXPCObject(CreateDirRequest{(shared / "Made").string()})), yes);
    EXPECT_EQ(test::readFile(onTheWay / "Closed/readme.txt"), "genuine");

    EXPECT_EQ(modes(), before) << "every folder keeps its mode";
    EXPECT_EQ(fs::status(ofAnotherGroup).permissions(), fs::perms(0775));
    EXPECT_EQ(modeOf(shared / "Made"), 0755U);
    EXPECT_THAT(
        systemLog(),
        AllOf(HasSubstr("<Error>: " + library.string() + " is a folder that others may write in: not filled"),
              HasSubstr("<Error>: " + ofAnotherGroup.string() + " is a folder that others may write in"),
              HasSubstr("<Error>: " + (onTheWay / "Velmora").string() + " is a folder that others may write in"),
              Not(HasSubstr("closed to them"))));
}

TEST_F(HelperToolBoundary, RefusesToFillAFolderThatOthersMayWriteInAndLeavesItAsItIs)
{
    expectFoldersOpenToOthersRefusedAndLeftAsTheyAre();
}

TEST_F(HelperToolBoundary, RefusesToFillAFolderThatOthersMayWriteInAndLeavesItAsItIsForAUserWhoIsNotRoot)
{
    auto const process = startForAUserWhoIsNotRoot();
    expectFoldersOpenToOthersRefusedAndLeftAsTheyAre();
    EXPECT_EQ(platform::serviceProcess(helper.service()), process) << "the same helper served it all";
}

TEST_F(HelperToolBoundary, FillsBelowRootsFoldersThatItsGroupMayWriteInAndChangesNoneOfThem)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to root and its groups";
    }
    useRealTar();
    auto const* administrators = ::getgrnam(std::string(platform::administratorsGroup).c_str());
    auto const applications = root / "Applications";
    auto const library = root / "Library";
    auto const support = library / "Application Support";
    struct Folder
    {
        fs::path path;
        unsigned mode;
        gid_t group;
    };
    std::array const folders{
        Folder{applications, 0775, administrators ? administrators->gr_gid : 0},
        Folder{library, 02775, 0},
        Folder{support, 0775, 0},
    };
    for (auto const& [folder, mode, group] : folders) {
        fs::create_directories(folder);
        ASSERT_EQ(::chown(folder.c_str(), 0, group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    }
    auto const expectUnchanged = [&] {
        for (auto const& [folder, mode, group] : folders) {
            struct stat status = {};
            ASSERT_EQ(::stat(folder.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & ALLPERMS, mode) << folder;
            EXPECT_EQ(status.st_uid, 0U) << folder;
            EXPECT_EQ(status.st_gid, group) << folder;
        }
    };
    test::writeFile(root / "tree/Library/Samples/file", "genuine");
    auto const good = payloadOf(root / "tree");
    auto const content = support / "Velmora/Lumbra";
    auto const damaged = test::writeFile(root / "Damaged", test::readFile(good).substr(0, 20));

    EXPECT_EQ(ask(toXPCObject(CreateDirRequest{content.string()})), yes);
    EXPECT_EQ(ask(toXPCObject(ExtractArchiveRequest{good.string(), content.string(), {"--strip-components 2"}})), yes);
    EXPECT_EQ(ask(toXPCObject(CopyFileRequest{good.string(), (applications / "Lumbra.app/Payload").string()})), yes);
    expectUnchanged();
    EXPECT_EQ(ask(toXPCObject(ExtractArchiveRequest{damaged.string(), applications.string(), {}})), no);
    EXPECT_EQ(ask(toXPCObject(ExtractArchiveRequest{damaged.string(), support.string(), {}})), no);
    expectUnchanged();

    EXPECT_EQ(test::readFile(content / "Samples/file"), "genuine");
    EXPECT_EQ(namesIn(applications), std::set<std::string>{"Lumbra.app"});
    for (auto const& made : {support / "Velmora", content, content / "Samples", applications / "Lumbra.app"}) {
        EXPECT_EQ(modeOf(made), 0755U) << made;
    }

    // Once another group may write in it, it is only passed.
    ASSERT_EQ(::chown(support.c_str(), 0, neighbour), 0);
    EXPECT_EQ(ask(toXPCObject(CreateDirRequest{(support / "Tessaro").string()})), no);
    EXPECT_EQ(ask(toXPCObject(ExtractArchiveRequest{good.string(), content.string(), {"--strip-components 2"}})), yes);
    EXPECT_FALSE(exists(support / "Tessaro"));
    EXPECT_EQ(modeOf(support), 0775U);
    EXPECT_EQ(fs::status(support).permissions(), fs::perms(0775));
    EXPECT_THAT(systemLog(), HasSubstr("<Error>: " + support.string() + " is a folder that others may write in"));
}

TEST_F(HelperToolBoundary, RefusesAtOnceEveryRequestWhosePathLiesDeeperThanAnyFolder)
{
    // As deep as a product name from downloaded product information can make it.
    std::string deep = destination.string();
    for (int level = 0; level < 32'000; ++level) {
        deep += "/d";
    }
    auto const file = test::writeFile(root / "file", "file").string();
    std::vector<std::pair<XPCObject, XPCObject>> const requests{
        {toXPCObject(CreateDirRequest{deep}), no},
        {toXPCObject(RemoveRequest{deep, true}), no},
        {toXPCObject(CopyFileRequest{file, deep + "/copy"}), no},
        {toXPCObject(CopyFileRequest{deep, destination.string() + "/copy"}), no},
        {toXPCObject(ExtractArchiveRequest{file, deep, {}}), no},
        {toXPCObject(ExtractArchiveRequest{deep, destination.string(), {}}), no},
        {toXPCObject(ExpandPackageRequest{file, deep}), no},
        {toXPCObject(RunInstallerRequest{.fifoOutName = deep, .fileErrName = file, .pkg = file}), code(1)},
    };
    test::installScriptedTool("/usr/bin/tar", "touch ran");
    test::installScriptedTool("/usr/bin/pkgutil", "touch ran");
    test::installScriptedTool("/usr/sbin/installer", "touch ran");

    for (auto const& [request, expected] : requests) {
        EXPECT_EQ(ask(request), expected) << testing::PrintToString(request).substr(0, 100);
    }
    EXPECT_EQ(namesIn(destination), std::set<std::string>{});
    EXPECT_FALSE(exists(root / "ran"));
    EXPECT_THAT(systemLog(), HasSubstr("<Error>: error: " + destination.string() + "/d/d/d"));
    // Cut at a fixed length, so whether a slash comes last depends on how long the temporary folder's name is.
    EXPECT_THAT(systemLog(), testing::ContainsRegex(R"((/d)+/?\.\.\.: it lies more than 128 folders deep)"))
        << "shortened";

    // As deep as a path may be.
    // Every name of it but "/".
    auto const names = std::distance(destination.begin(), destination.end()) - 1;
    std::string atTheLimit = destination.string();
    for (auto level = names; level < 128; ++level) {
        atTheLimit += "/d";
    }
    EXPECT_EQ(ask(toXPCObject(CreateDirRequest{atTheLimit})), yes);
    EXPECT_TRUE(is_directory(fs::path(atTheLimit)));
    EXPECT_EQ(ask(toXPCObject(CreateDirRequest{atTheLimit + "/d"})), no);
}

TEST_F(HelperToolBoundary, LeavesTheFoldersOfAnotherUserInATreeThatItRemoves)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    auto const theirs = destination / "Theirs";
    auto const ours = destination / "Ours";
    for (auto const& folder : {theirs / "inner", ours / "deep/er/Nested", ours / "Sub"}) {
        fs::create_directories(folder);
    }
    for (auto const& file : {theirs / "file", theirs / "inner/file", ours / "file", ours / "deep/file",
                             ours / "deep/er/Nested/file", ours / "Sub/file"}) {
        test::writeFile(file, "file");
    }
    for (auto const& path : {theirs, theirs / "file", theirs / "inner", theirs / "inner/file", ours / "deep/er/Nested",
                             ours / "deep/er/Nested/file"}) {
        giveToTheNeighbour(path);
    }

    EXPECT_EQ(ask(toXPCObject(RemoveRequest{theirs.string(), true})), no);
    EXPECT_EQ(ask(toXPCObject(RemoveRequest{ours.string(), true})), no);

    EXPECT_EQ(namesIn(theirs), (std::set<std::string>{"file", "inner"}));
    EXPECT_EQ(namesIn(theirs / "inner"), std::set<std::string>{"file"});
    EXPECT_EQ(namesIn(ours), std::set<std::string>{"deep"}) << "the rest of our own tree goes";
    EXPECT_EQ(namesIn(ours / "deep"), std::set<std::string>{"er"});
    EXPECT_EQ(namesIn(ours / "deep/er"), std::set<std::string>{"Nested"});
    EXPECT_EQ(namesIn(ours / "deep/er/Nested"), std::set<std::string>{"file"});
    EXPECT_THAT(
        systemLog(),
        AllOf(HasSubstr("<Error>: " + theirs.string() + " is a folder of another user: not removed"),
              HasSubstr("<Error>: " + (ours / "deep/er/Nested").string() + " is a folder of another user: not removed"),
              HasSubstr("<Error>: error: " + ours.string() + ": Permission denied")));
}

TEST_F(HelperToolBoundary, OpensUpNoClosedFolderOfRootsThatItFillsOrCannotRemove)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may write in a closed folder of its own, and give a folder to another user";
    }
    useRealTar();
    // An administrator's read-only folders: a payload fills one, and the other holds a neighbour's folder.
    auto const presets = destination / "Presets";
    auto const kept = destination / "Kept";
    fs::create_directories(presets);
    fs::create_directories(kept / "Theirs");
    test::writeFile(kept / "file", "file");
    giveToTheNeighbour(kept / "Theirs");
    for (auto const& folder : {presets, kept}) {
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    }
    test::writeFile(root / "tree/Library/Presets/file", "genuine");
    auto const payload = payloadOf(root / "tree");
    // A mode that is changed and then put back is still seen by whoever watches meanwhile.
    platform::FileDescriptor const watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    ASSERT_GE(::inotify_add_watch(watch.get(), presets.c_str(), IN_ATTRIB), 0);

    EXPECT_EQ(extract(payload), yes);
    EXPECT_EQ(ask(toXPCObject(RemoveRequest{kept.string(), true})), no);

    EXPECT_EQ(test::readFile(presets / "file"), "genuine");
    EXPECT_EQ(namesIn(kept), std::set<std::string>{"Theirs"});
    for (auto const& folder : {presets, kept}) {
        EXPECT_EQ(modeOf(folder), 0555U) << folder;
    }
    alignas(inotify_event) std::array<char, 4096> events{};
    auto const length = ::read(watch.get(), events.data(), events.size());
    for (std::size_t at = 0; length > 0 && at < static_cast<std::size_t>(length);) {
        auto const* event = reinterpret_cast<inotify_event const*>(events.data() + at);
        EXPECT_NE(event->len, 0U) << "the mode of " << presets << " itself was changed";
        at += sizeof(inotify_event) + event->len;
    }
}

TEST_F(HelperToolBoundary, RemovesNothingForAPathThatEndsInDotOrDotDot)
{
    // Read as folders, each would be the content folder that holds the product, or one above it.
    test::writeFile(destination / "Product/file", "file");
    for (auto const* last : {"..", ".", "../", "./", "..//"}) {
        for (auto const recursive : {true, false}) {
            SCOPED_TRACE(std::string(last) + (recursive ? " recursive" : ""));
            EXPECT_EQ(ask(toXPCObject(RemoveRequest{(destination / "Product").string() + '/' + last, recursive})), no);
            EXPECT_EQ(test::readFile(destination / "Product/file"), "file");
        }
    }
    EXPECT_THAT(systemLog(),
                HasSubstr("<Error>: error: " + destination.string() + "/Product/..: it names \".\" or \"..\""));
    EXPECT_EQ(ask(toXPCObject(RemoveRequest{(destination / "Product/").string(), true})), yes);
    EXPECT_FALSE(exists(destination / "Product"));
}

void HelperTool::expectTheWriterOfEveryMessageChecked()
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

TEST_F(HelperTool, ChecksTheWriterOfEveryMessage)
{
    expectTheWriterOfEveryMessageChecked();
}

// There the writer's process is opened by its number once its message is read. What stays open is a number that a new
// process takes between a write and its read.
TEST_F(HelperTool, ChecksTheWriterOfEveryMessageWhereTheKernelHandsOverNoProcess)
{
    pretendAnOlderKernel();
    if (!HasFatalFailure()) {
        expectTheWriterOfEveryMessageChecked();
    }
}

TEST_F(HelperTool, RefusesTheChildOfAConnectionWhoseMakerThenBecameTheClient)
{
    // Busy with an installation, the helper looks at the connection only after the exec.
    auto installed = occupy();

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

    release();
    EXPECT_EQ(installed.get(), code(0));
    ASSERT_TRUE(test::waitUntil([&] { return exists(root / "verdict"); }));
    EXPECT_EQ(test::readFile(root / "verdict"), "refused");
    EXPECT_FALSE(exists(root / "made"));
    EXPECT_EQ(ask(versionRequest()), version);
}

TEST_F(HelperTool, RefusesAWriterThatNamesTheClientOfNamespacesOfItsOwn)
{
    auto installed = occupy();
    test::writeFile(root / "request", framed(toXPCObject(CreateDirRequest{path("made")})));
    // Process 1 of new user and pid namespaces connects and becomes the client, stopped by the tracing at its exec. Its
    // child, which holds every right within those namespaces, writes as process 1 with user and group 0 there.
    test::writeFile(root / "attacker.py", R"(
import ctypes, os, socket, struct, sys
libc = ctypes.CDLL(None, use_errno=True)
user, group = os.getuid(), os.getgid()
if libc.unshare(0x10000000 | 0x20000000) != 0:
    print("no namespaces:", os.strerror(ctypes.get_errno()), flush=True)
    sys.exit(1)
for name, text in (("setgroups", "deny"), ("uid_map", f"0 {user} 1"), ("gid_map", f"0 {group} 1")):
    open("/proc/self/" + name, "w").write(text)
request = open("request", "rb").read()
first = os.fork()
if first == 0:
    helper = socket.socket(socket.AF_UNIX)
    helper.connect("var/run/services/com.velmora.Portavo.Helper2")
    execed, execing = os.pipe()
    if os.fork() == 0:
        os.close(execing)
        os.read(execed, 1)
        helper.sendmsg([request], [(socket.SOL_SOCKET, socket.SCM_CREDENTIALS, struct.pack("iII", 1, 0, 0))])
        open("sent", "w").close()
        try:
            answered = helper.recv(1)
        except ConnectionResetError:
            answered = b""
        open("verdict.new", "w").write("answered" if answered else "refused")
        os.rename("verdict.new", "verdict")
        os._exit(0)
    libc.ptrace(0, 0, None, None)
    # Should it ever run on, it lists its tests and ends.
    os.execv(sys.argv[1], [sys.argv[1], "--gtest_list_tests"])
_, status = os.waitpid(first, 0)
print("the client is process 1" if os.WIFSTOPPED(status) else "no client", flush=True)
sys.stdin.read()
os.kill(first, 9)
)");
    auto const client = fs::read_symlink("/proc/self/exe");
    Script attacker({python, "attacker.py", client.string()});
    ASSERT_EQ(attacker.readLine(), "the client is process 1");
    ASSERT_TRUE(test::waitUntil([&] { return exists(root / "sent"); }));

    release();
    EXPECT_EQ(installed.get(), code(0));
    ASSERT_TRUE(test::waitUntil([&] { return exists(root / "verdict"); }));
    EXPECT_EQ(test::readFile(root / "verdict"), "refused");
    EXPECT_FALSE(exists(root / "made"));
    EXPECT_EQ(ask(versionRequest()), version);
    attacker.closeInput();
    EXPECT_EQ(attacker.wait(), 0);
}

TEST_F(HelperTool, TakesNoDescriptorAndIsNotHeldUpByClosingOne)
{
    test::writeFile(root / "request", framed(versionRequest()));
    // A loopback connection whose peer never reads, with more queued than can be sent: its last close waits for as
    // long as it lingers, longer than the deadline. The stranger passes it and closes its own copy while the helper
    // is busy, so that the helper's is the last one.
    test::writeFile(root / "stranger.py", R"(
import socket, struct, sys
server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
server.bind(("127.0.0.1", 0))
server.listen(1)
stuck = socket.socket()
stuck.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 4096)
stuck.connect(server.getsockname())
unread, _ = server.accept()
stuck.setblocking(False)
try:
    while True:
        stuck.send(b"x" * 65536)
except BlockingIOError:
    pass
lingering = struct.pack("ii", 1, int(sys.argv[1]))
stuck.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, lingering)
helper = socket.socket(socket.AF_UNIX)
helper.connect("var/run/services/com.velmora.Portavo.Helper2")
try:
    helper.sendmsg([open("request", "rb").read()], [(socket.SOL_SOCKET, socket.SCM_RIGHTS, struct.pack("i", stuck.fileno()))])
    print("passed", flush=True)
except PermissionError:
    stuck.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 0, 0))
    print("not passed", flush=True)
stuck.close()
try:
    answered = helper.recv(1)
except ConnectionResetError:
    answered = b""
print("answered" if answered else "refused", flush=True)
sys.stdin.read()
)");
    auto const lingering = std::to_string(2 * test::deadline.count());
    struct Case
    {
        char const* name;
        bool olderKernel;
    };
    for (auto const& [name, olderKernel] : {Case{"this kernel", false}, Case{"a kernel without the option", true}}) {
        SCOPED_TRACE(name);
        if (olderKernel) {
            platform::stopService(helper.service());
            pretendAnOlderKernel();
            ASSERT_FALSE(HasFatalFailure());
            fs::remove(root / "go");
            fs::remove(root / "pipe");
        }
        platform::ServiceConnection client(helper.service(), [](auto const&) {});
        auto installed = occupy(client);
        Script stranger({python, "stranger.py", lingering});
        EXPECT_EQ(stranger.readLine(), kernelRefusesDescriptors() ? "not passed" : "passed");
        release();
        EXPECT_EQ(installed.get(), code(0));

        platform::ServiceConnection later(helper.service(), [](auto const&) {});
        auto answer = send(later, versionRequest());
        ASSERT_EQ(answer.wait_for(test::deadline), std::future_status::ready);
        EXPECT_EQ(answer.get(), version);
        EXPECT_EQ(stranger.readLine(), "refused");
        stranger.closeInput();
        EXPECT_EQ(stranger.wait(), 0);
    }
}

/// A copy of a program that is not the client, padded with a hole to `size` bytes.
fs::path paddedStranger(fs::path const& copy, std::uintmax_t size)
{
    // Boost's copy fails across file systems.
    std::filesystem::copy_file(PROGRAM_HELPER_STRANGER, copy.string());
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

TEST_F(HelperTool, TakesNoLauncherLockThatAnotherUserPlantedWhileItsFolderWasOpen)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can run a process as another user";
    }
    constexpr auto nobody = "65534";
    ASSERT_EQ(ask(versionRequest()), version);
    // An earlier version left the folder open to all, and a neighbour made the lock there first, and holds it.
    auto const services = helper.service().socket().parent_path();
    ASSERT_EQ(::chmod(services.c_str(), 0777), 0);
    fs::remove(services / ".launcher.lock");
    test::writeFile(root / "planter.py", R"(
import fcntl, os, sys
descriptor = os.open("var/run/services/.launcher.lock", os.O_RDWR | os.O_CREAT, 0o666)
os.fchmod(descriptor, 0o666)
fcntl.flock(descriptor, fcntl.LOCK_EX | fcntl.LOCK_NB)
print("held", flush=True)
sys.stdin.read()
)");
    Script planter({"/usr/bin/setpriv", "--reuid", nobody, "--regid", nobody, "--clear-groups", python, "planter.py"});
    ASSERT_EQ(planter.readLine(), "held");

    // Every connection takes the launcher's lock, to launch the helper where it does not run.
    auto answer = std::async(std::launch::async, [&] {
        platform::ServiceConnection later(helper.service(), [](auto const&) {});
        return send(later, versionRequest()).get();
    });
    auto const status = answer.wait_for(test::deadline);
    planter.closeInput();
    EXPECT_EQ(status, std::future_status::ready) << "held at the door by the neighbour's lock";
    EXPECT_EQ(answer.get(), version);
    EXPECT_EQ(planter.wait(), 0);
}

TEST_F(HelperTool, SignalsNoProcessThatAProcessFileOfAnotherUserNames)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can run a process as another user";
    }
    constexpr auto nobody = "65534";
    ASSERT_EQ(ask(versionRequest()), version);
    platform::stopService(helper.service());
    // An earlier version left the folder open to all, and a neighbour made the helper's process file there, naming a
    // process of ours, and holds its lock as a running helper would.
    Script victim({"/bin/sleep", "600"});
    auto const services = helper.service().socket().parent_path();
    ASSERT_EQ(::chmod(services.c_str(), 0777), 0);
    test::writeFile(root / "planter.py", R"(
import fcntl, os, sys
descriptor = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o644)
os.write(descriptor, (sys.argv[2] + "\n").encode())
fcntl.flock(descriptor, fcntl.LOCK_EX | fcntl.LOCK_NB)
print("held", flush=True)
sys.stdin.read()
)");
    Script planter({"/usr/bin/setpriv", "--reuid", nobody, "--regid", nobody, "--clear-groups", python, "planter.py",
                    helper.service().processFile().string(), std::to_string(victim.process())});
    ASSERT_EQ(planter.readLine(), "held");

    // A connection that finds no helper stops what the process file names before it launches one.
    auto answer = std::async(std::launch::async, [&] {
        platform::ServiceConnection later(helper.service(), [](auto const&) {});
        return send(later, versionRequest()).get();
    });
    auto const status = answer.wait_for(test::deadline);
    planter.closeInput();
    EXPECT_EQ(status, std::future_status::ready) << "held at the door by the neighbour's process file";
    EXPECT_EQ(answer.get(), version);
    int ended = 0;
    EXPECT_EQ(::waitpid(victim.process(), &ended, WNOHANG), 0) << "the process that the neighbour named was stopped";
    EXPECT_EQ(planter.wait(), 0);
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
