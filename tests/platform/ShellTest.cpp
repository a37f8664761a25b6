/*
 * Runs real shell commands and checks the wait status they return, the output their reader gets
 * and the descriptors they inherit. The descriptor tests share a fixture whose shell test exits
 * with 0 only when the fixture's descriptor is absent. One of them first shows that a plain fork
 * and exec does pass it on.
 */
#include "platform/process/Shell.h"

#include "platform/files/Files.h"
#include "platform/process/ChildProcess.h"
#include "platform/process/Process.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace qv::platform {
namespace {

TEST(RunInShell, GivesTheStatusAndOnRequestTheOutput)
{
    EXPECT_EQ(runInShell("true"), 0);
    // `$$` is the shell's own process id, so the shell dies by a signal and has no exit code.
    EXPECT_EQ(exitCodeOf(runInShell("kill -KILL $$")), std::nullopt);
    EXPECT_EQ(exitCodeOf(runInShell("exit 3")), 3);

    std::string output;
    auto const status = runInShell("echo one; echo two; kill -KILL $$", [&](std::FILE* stream) {
        for (int character = 0; (character = std::fgetc(stream)) != EOF;) {
            output += static_cast<char>(character);
        }
    });
    EXPECT_EQ(output, "one\ntwo\n");
    EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(RunInShell, EndsACommandWhoseReaderGivesUp)
{
    // `yes` never stops by itself, so the call can return only if a reader that leaves early ends
    // the command.
    EXPECT_NE(runInShell("yes", [](std::FILE*) {}), 0);
    EXPECT_THROW(std::ignore = runInShell("yes", [](std::FILE*) { throw std::runtime_error("enough"); }),
                 std::runtime_error);
    // -1 means that no child is left, running or unreaped, even after the reader threw; a running
    // one would give 0.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

/// Holds a descriptor that is not close-on-exec, like a socket of the HTTP library.
struct InheritableDescriptor : testing::Test
{
    // F_DUPFD takes the lowest free number from 100 up and leaves close-on-exec unset.
    static constexpr int clearOfTheShellsOwn = 100;
    FileDescriptor const descriptor{::fcntl(STDERR_FILENO, F_DUPFD, clearOfTheShellsOwn)};
    std::string const isAbsent = "test ! -L /proc/$$/fd/" + std::to_string(descriptor.get());
};

TEST_F(InheritableDescriptor, ReachesNeitherAShellCommandNorADetachedProgram)
{
    EXPECT_EQ(runInShell(isAbsent), 0);
    EXPECT_EQ(runInShell(isAbsent, [](std::FILE*) {}), 0);

    test::TemporaryRoot const root;
    auto const result = root / "result";
    // The argument after the script becomes its `$0`, here the file that receives the exit status.
    ASSERT_TRUE(startDetached("/bin/sh", {"-c", isAbsent + R"(; echo $? >"$0")", result.string()}));
    EXPECT_TRUE(test::waitUntil([&] { return readFile(result) == "0\n"; }));
}

TEST_F(InheritableDescriptor, CanBeKeptFromProgramsThatALibraryStarts)
{
    auto const forkAndCheck = [this] {
        auto const child = ::fork();
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", isAbsent.c_str(), nullptr);
            ::_exit(EXIT_FAILURE);
        }
        int status = 0;
        return ::waitpid(child, &status, 0) == child && status == 0;
    };
    EXPECT_FALSE(forkAndCheck());

    keepDescriptorsFromForkedPrograms();

    EXPECT_TRUE(forkAndCheck());
    // Pipes meant for a child must still reach it afterwards.
    EXPECT_EQ(ChildProcess("/bin/echo", {"still heard"}).readLine(), "still heard");
}

} // namespace
} // namespace qv::platform
