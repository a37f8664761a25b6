/*
 * Runs commands through the shell or directly, and gives back their raw wait status, which
 * `exitCodeOf` and `signalOf` take apart. When the caller wants the output or errors, `runAndRead`
 * puts a pipe between the child and the callback; otherwise the child is just started and waited
 * for.
 */
#include "platform/process/Shell.h"

#include "platform/detail/Spawn.h"
#include "platform/detail/SystemCall.h"

#include <sys/wait.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>

namespace qv::platform {

namespace {

struct CloseStream
{
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

using Stream = std::unique_ptr<std::FILE, CloseStream>;

Stream toStream(FileDescriptor descriptor)
{
    // fdopen owns the descriptor only when it succeeds. On failure `descriptor` keeps it and
    // closes it.
    Stream stream(::fdopen(descriptor.get(), "r"));
    if (stream) {
        std::ignore = descriptor.release();
    }
    return stream;
}

int waitFor(pid_t child)
{
    int status = 0;
    return detail::uninterrupted([&] { return ::waitpid(child, &status, 0); }) == child ? status : shellFailure;
}

/// Starts a child that writes into the descriptor that it is given, hands what it writes to `read`, and waits for it.
int runAndRead(std::function<std::optional<pid_t>(FileDescriptor const&)> const& start,
               std::function<void(std::FILE*)> const& read)
{
    // Each step runs only if the one before succeeded, so one check of `child` covers the pipe,
    // the stream and the start.
    auto pipe = detail::makePipe();
    auto output = pipe ? toStream(std::move(pipe->source)) : nullptr;
    auto const child = output ? start(pipe->sink) : std::nullopt;
    if (!child) {
        return shellFailure;
    }
    // Our copy of the writing end would keep `read` from ever seeing the end of the output.
    pipe->sink.close();

    // Closed first, or a command whose output was not read to the end would never finish.
    auto const finish = [&] {
        output.reset();
        return waitFor(*child);
    };
    try {
        read(output.get());
    } catch (...) {
        // The child is reaped even when the callback throws; its status is then lost to the
        // exception.
        finish();
        throw;
    }
    return finish();
}

} // namespace

int runInShell(std::string commandLine, std::function<void(std::FILE*)> const& readOutput,
               FileDescriptor const& handedOn)
{
    if (readOutput) {
        // `runAndRead` calls this at most once, so the line can be moved out of it.
        return runAndRead(
            [&](FileDescriptor const& output) { return detail::spawnShell(std::move(commandLine), output, handedOn); },
            readOutput);
    }
    auto const child = detail::spawnShell(std::move(commandLine), {}, handedOn);
    return child ? waitFor(*child) : shellFailure;
}

std::string handedOnFileName()
{
    return "/dev/fd/" + std::to_string(detail::handedOnDescriptor);
}

int runTool(std::string const& name, std::vector<std::string> arguments, Folder const& workingFolder,
            FileDescriptor const& input, std::function<void(std::FILE*)> const& readErrors)
{
    auto const start = [&](FileDescriptor const& errors) {
        return detail::spawnTool(name, std::move(arguments), workingFolder.descriptor(), input, errors);
    };
    if (readErrors) {
        return runAndRead(start, readErrors);
    }
    auto const child = start({});
    return child ? waitFor(*child) : shellFailure;
}

std::optional<int> exitCodeOf(int status)
{
    // A shell that exits with 3 gives 3, one ended by SIGKILL nothing.
    return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
}

std::optional<int> signalOf(int status)
{
    return WIFSIGNALED(status) ? std::optional(WTERMSIG(status)) : std::nullopt;
}

} // namespace qv::platform
