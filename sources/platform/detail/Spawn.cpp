/*
 * Starts child processes through posix_spawn: each start fills one settings object with what the
 * child changes about its descriptors, folder, signals and session, then spawns from it. The child
 * carries out the descriptor and folder actions in the order they were queued, so the step that
 * closes everything else is queued last. Argument lists point into strings that have to outlive
 * the spawn. A detached child is reaped by a thread of its own, while the other starts leave the
 * waiting to their caller.
 */
#include "platform/detail/Spawn.h"

#include "platform/detail/SystemCall.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <thread>
#include <utility>

namespace qv::platform::detail {

namespace {

// `Ours` leaves the child in our session and process group, so that an interrupt from the terminal
// reaches it as it does us; `New` cuts it off from both through setsid.
enum class Session
{
    Ours,
    New,
};

// The queued actions hold descriptor numbers, not files, so whatever is passed to the methods
// below has to stay open until the child is spawned.
class SpawnSettings
{
public:
    explicit SpawnSettings(Session session)
    {
        ::posix_spawn_file_actions_init(&m_actions);
        ::posix_spawnattr_init(&m_attributes);
        ::posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF
                                                      | (session == Session::New ? POSIX_SPAWN_SETSID : 0));

        // Blocked signals stay blocked and ignored ones stay ignored across exec, so the child
        // starts with an empty mask and every signal back at its default.
        sigset_t signals;
        ::sigemptyset(&signals);
        ::posix_spawnattr_setsigmask(&m_attributes, &signals);
        ::sigfillset(&signals);
        ::posix_spawnattr_setsigdefault(&m_attributes, &signals);
    }

    ~SpawnSettings()
    {
        ::posix_spawnattr_destroy(&m_attributes);
        ::posix_spawn_file_actions_destroy(&m_actions);
    }

    // A copy would have two destructors destroy the same actions and attributes.
    SpawnSettings(SpawnSettings const&) = delete;
    SpawnSettings& operator=(SpawnSettings const&) = delete;

    [[nodiscard]] bool redirectOutput(FileDescriptor const& sink)
    {
        return ::posix_spawn_file_actions_adddup2(&m_actions, sink.get(), STDOUT_FILENO) == 0;
    }

    [[nodiscard]] bool redirectInput(FileDescriptor const& source)
    {
        return ::posix_spawn_file_actions_adddup2(&m_actions, source.get(), STDIN_FILENO) == 0;
    }

    [[nodiscard]] bool redirectErrors(FileDescriptor const& sink)
    {
        return ::posix_spawn_file_actions_adddup2(&m_actions, sink.get(), STDERR_FILENO) == 0;
    }

    // Queued last, as it closes what earlier actions may still read from. For {5, 0} the
    // duplicates get numbers from 2 up and then fill 0 and 1; an empty list leaves the standard
    // streams as they are.
    [[nodiscard]] bool passOnly(std::vector<int> const& descriptors)
    {
        auto const count = static_cast<int>(descriptors.size());
        int target = 0;
        for (auto const descriptor : descriptors) {
            // Moved above all the targets first, so that filling one target cannot close the source of the next.
            auto const& source = m_sources.emplace_back(::fcntl(descriptor, F_DUPFD_CLOEXEC, count));
            // A failed duplication gives -1, which adddup2 refuses, so it ends here as well.
            if (::posix_spawn_file_actions_adddup2(&m_actions, source.get(), target++) != 0) {
                return false;
            }
        }
        // Two descriptors still close from 3, which leaves our standard error open; five close
        // from 5. After `handOn` an empty list closes from 4 and so spares descriptor 3.
        return ::posix_spawn_file_actions_addclosefrom_np(&m_actions, std::max(count, m_firstClosed)) == 0;
    }

    /// Before `passOnly`, which closes everything above it.
    [[nodiscard]] bool handOn(FileDescriptor const& file)
    {
        m_firstClosed = handedOnDescriptor + 1;
        // Above the target, so that the child's copy is a descriptor of its own, without close-on-exec.
        auto const& source = m_sources.emplace_back(::fcntl(file.get(), F_DUPFD_CLOEXEC, m_firstClosed));
        return source && ::posix_spawn_file_actions_adddup2(&m_actions, source.get(), handedOnDescriptor) == 0;
    }

    /// Before `passOnly`, which closes the descriptor.
    [[nodiscard]] bool workIn(int folder) { return ::posix_spawn_file_actions_addfchdir_np(&m_actions, folder) == 0; }

    [[nodiscard]] std::optional<pid_t> spawn(char* const* arguments, char* const* environment) const
    {
        pid_t child = 0;
        // The error comes back as the result, not as -1 with `errno`, and callers learn only that
        // the start failed.
        auto const error = ::posix_spawn(&child, arguments[0], &m_actions, &m_attributes, arguments, environment);
        return error == 0 ? std::optional(child) : std::nullopt;
    }

    [[nodiscard]] std::optional<pid_t> spawnFromSearchPath(char* const* arguments) const
    {
        pid_t child = 0;
        auto const error = ::posix_spawnp(&child, arguments[0], &m_actions, &m_attributes, arguments, ::environ);
        return error == 0 ? std::optional(child) : std::nullopt;
    }

private:
    posix_spawn_file_actions_t m_actions{};
    posix_spawnattr_t m_attributes{};
    // Keeps the duplicates open until the child has been spawned; they are close-on-exec, so no
    // other program that we start inherits them.
    std::vector<FileDescriptor> m_sources;
    int m_firstClosed = firstFreeDescriptor;
};

/// Nobody waits for the child, which would stay a zombie if it ended before us.
void reapWhenEnded(pid_t child)
{
    // The thread blocks until this one child ends, and captures the number by value because it
    // outlives the call.
    std::thread([child] { uninterrupted([child] { return ::waitpid(child, nullptr, 0); }); }).detach();
}

} // namespace

std::optional<Pipe> makePipe()
{
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    // Closes the original write end on return. With our streams closed, pipe2 may give 0 and 1;
    // the sink then moves to 3 or above, while the source stays at 0.
    FileDescriptor const sink(ends[1]);
    Pipe pipe{FileDescriptor(ends[0]), FileDescriptor(::fcntl(sink.get(), F_DUPFD_CLOEXEC, firstFreeDescriptor))};
    return pipe.sink ? std::optional(std::move(pipe)) : std::nullopt;
}

std::vector<char*> terminatedPointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<pid_t> spawnDetached(DetachedLaunch launch)
{
    SpawnSettings settings(Session::New);
    auto const handsOn = launch.handedOn && *launch.handedOn;
    if ((handsOn && !settings.handOn(*launch.handedOn)) || !settings.passOnly(launch.descriptors)) {
        return std::nullopt;
    }
    // Before the pointers are taken, since an insertion may move the strings.
    launch.arguments.insert(launch.arguments.begin(), launch.program.string());
    auto const arguments = terminatedPointers(launch.arguments);
    // The temporary pointer list for the environment lives until the end of this full expression,
    // and thus through the spawn.
    auto const child = launch.environment
                           ? settings.spawn(arguments.data(), terminatedPointers(*launch.environment).data())
                           : settings.spawn(arguments.data(), ::environ);
    if (child) {
        reapWhenEnded(*child);
    }
    return child;
}

std::optional<pid_t> spawnShell(std::string commandLine, FileDescriptor const& output, FileDescriptor const& handedOn)
{
    SpawnSettings settings(Session::Ours);
    // The output is redirected first because it may itself be descriptor 3, which `handOn` then
    // overwrites.
    if ((output && !settings.redirectOutput(output)) || (handedOn && !settings.handOn(handedOn))
        || !settings.passOnly({})) {
        return std::nullopt;
    }
    std::vector<std::string> words{"/bin/sh", "-c", std::move(commandLine)};
    return settings.spawn(terminatedPointers(words).data(), ::environ);
}

std::optional<pid_t> spawnTool(std::string const& name, std::vector<std::string> arguments, int workingFolder,
                               FileDescriptor const& input, FileDescriptor const& errors)
{
    SpawnSettings settings(Session::Ours);
    if (!settings.workIn(workingFolder) || (input && !settings.redirectInput(input))
        || (errors && !settings.redirectErrors(errors)) || !settings.passOnly({})) {
        return std::nullopt;
    }
    arguments.insert(arguments.begin(), name);
    return settings.spawnFromSearchPath(terminatedPointers(arguments).data());
}

} // namespace qv::platform::detail
