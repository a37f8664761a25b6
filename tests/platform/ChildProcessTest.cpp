/*
 * Runs small shell scripts as child processes and checks their output lines, exit codes and ending
 * signals, as well as what a child inherits and what remains after its destruction. Output is read
 * to its end before wait is called where both matter, and the scripts print a line first when the
 * test must know that they have started.
 */
#include "platform/process/ChildProcess.h"

#include "tests/support/ScopedEnvironment.h"

#include <gmock/gmock.h>

#include <fcntl.h>

#include <csignal>

namespace qv::platform {
namespace {

using testing::ElementsAre;

// Ends when readLine gives no value, which differs from an empty line, so blank output lines are
// kept.
std::vector<std::string> linesOf(ChildProcess& child)
{
    std::vector<std::string> lines;
    while (auto line = child.readLine()) {
        lines.push_back(std::move(*line));
    }
    return lines;
}

TEST(ChildProcess, GivesEveryLineAndTheExitCode)
{
    std::string const longLine(10'000, 'x');
    // The shell takes the argument after the script as $0, so the long line needs no quoting. The
    // last line has no line break and must still be delivered.
    ChildProcess child("/bin/sh", {"-c", R"(printf '%s\n\nunfinished' "$0"; exit 7)", longLine});

    EXPECT_THAT(linesOf(child), ElementsAre(longLine, "", "unfinished"));
    EXPECT_EQ(child.wait(), 7);
}

TEST(ChildProcess, PassesOnTheEnvironmentButNeitherLocaleNorDescriptors)
{
    test::ScopedEnvironment const locale("LC_ALL", "de_DE.UTF-8");
    test::ScopedEnvironment const greeting("GREETING", "hello");
    // F_DUPFD gives a descriptor of 50 or more without close-on-exec, so it would reach the child
    // unless ChildProcess prevents that.
    FileDescriptor const inheritable(::fcntl(STDERR_FILENO, F_DUPFD, 50));
    ChildProcess child("/bin/sh", {"-c", "echo $LC_ALL $GREETING; test -e /proc/self/fd/$0 && echo leaked",
                                   std::to_string(inheritable.get())});

    EXPECT_THAT(linesOf(child), ElementsAre("C hello"));
}

TEST(ChildProcess, TellsASignalledToolFromOneThatExitedWithTheSignalsNumber)
{
    // exec puts sleep in the place of the shell, so the kill hits the only process there is.
    ChildProcess killed("/bin/sh", {"-c", "echo started; exec sleep 600"});
    EXPECT_EQ(killed.readLine(), "started");
    killed.kill();
    EXPECT_EQ(killed.wait(), SIGKILL);
    EXPECT_EQ(killed.endingSignal(), SIGKILL);

    ChildProcess terminated("/bin/sh", {"-c", "kill -TERM $$"});
    EXPECT_EQ(terminated.wait(), SIGTERM);
    EXPECT_EQ(terminated.endingSignal(), SIGTERM);

    // wait gives 9 here just as for the killed child. Only endingSignal tells the two apart.
    ChildProcess exited("/bin/sh", {"-c", "exit $0", std::to_string(SIGKILL)});
    EXPECT_EQ(exited.wait(), SIGKILL);
    EXPECT_EQ(exited.endingSignal(), std::nullopt);

    EXPECT_EQ(signalName(SIGKILL), "SIGKILL");
    EXPECT_EQ(signalName(SIGTERM), "SIGTERM");
    EXPECT_EQ(signalName(200), "200");
}

TEST(ChildProcess, LeavesNoProcessBehindWhenDestroyed)
{
    pid_t id = 0;
    {
        // exec keeps the process number, so the number that the shell printed is still that of
        // sleep.
        ChildProcess child("/bin/sh", {"-c", "echo $$; exec sleep 600"});
        id = std::stoi(child.readLine().value());
    }
    // Signal 0 only asks whether the process exists. A dead child that nobody waited for would
    // still count, so the destructor has to collect it too.
    EXPECT_EQ(::kill(id, 0), -1);
}

TEST(ChildProcess, ReportsAProgramThatCannotBeExecuted)
{
    // The failure to execute has to reach the parent as an exception from the constructor, not as
    // an exit code.
    EXPECT_THAT([] { ChildProcess("/no/such/program", {}); },
                testing::ThrowsMessage<std::system_error>("execve: No such file or directory"));
}

} // namespace
} // namespace qv::platform
