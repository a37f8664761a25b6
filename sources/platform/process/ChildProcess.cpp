/*
 * Starts a program with vfork and exec and reads its standard output through a pipe, line by line.
 * The constructor prepares the arguments and environment before the fork, as the child may not
 * allocate, and a second pipe tells it whether the exec succeeded. `readLine` serves lines from
 * `m_unread`, which `readMore` refills. `m_id` is set as long as there is a child to reap: `wait`
 * takes it, and otherwise the destructor kills and reaps.
 */
#include "platform/process/ChildProcess.h"

#include "platform/detail/Spawn.h"
#include "platform/detail/SystemCall.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace qv::platform {

namespace {

using detail::firstFreeDescriptor;
using detail::throwLastError;
using detail::uninterrupted;

constexpr std::size_t readChunkBytes = 4096;

detail::Pipe requirePipe()
{
    auto pipe = detail::makePipe();
    if (!pipe) {
        throwLastError("pipe");
    }
    return std::move(*pipe);
}

std::vector<std::string> untranslatedEnvironment(ChildProcess::Variables variables)
{
    // Replaces even a value from the caller, and keeps our own out of the loop below.
    variables["LC_ALL"] = "C";
    std::vector<std::string> entries;
    for (auto const& [name, value] : variables) {
        entries.push_back(name + '=' + value);
    }
    // "PATH=/bin" is looked up as "PATH"; our entry is dropped when `variables` has that name, so
    // the tool does not get both.
    for (auto* const* entry = ::environ; *entry; ++entry) {
        if (!variables.contains(std::string(*entry, std::strcspn(*entry, "=")))) {
            entries.emplace_back(*entry);
        }
    }
    return entries;
}

/// Asks for SIGTERM when the thread that forked ends, which posix_spawn cannot do.
bool endWithParent(pid_t parent)
{
    sigset_t none;
    ::sigemptyset(&none);
    // An ignored or blocked SIGTERM would stay so across the exec. The parent is checked last: had
    // it ended before prctl took effect, no signal would come, but getppid would no longer give
    // its number.
    return std::signal(SIGTERM, SIG_DFL) != SIG_ERR && ::sigprocmask(SIG_SETMASK, &none, nullptr) == 0
           && ::prctl(PR_SET_PDEATHSIG, SIGTERM) == 0 && ::getppid() == parent;
}

/// Runs between vfork and exec, where nothing may allocate or lock. A failure's errno is written to `failures`, which a
/// successful exec closes.
[[noreturn]] void becomeTool(char* const* arguments, char* const* environment, pid_t parent, int output, int failures)
{
    // The output is duplicated first, because its descriptor may be the very one that dup3 then
    // replaces. dup3 fails when both numbers are equal, hence the comparison.
    if (endWithParent(parent) && ::dup2(output, STDOUT_FILENO) >= 0
        && (failures == firstFreeDescriptor || ::dup3(failures, firstFreeDescriptor, O_CLOEXEC) >= 0)) {
        failures = firstFreeDescriptor;
        ::closefrom(failures + 1);
        ::execve(arguments[0], arguments, environment);
    }
    // Saved at once, since the write may change errno.
    int const error = errno;
    // After vfork the memory is still the parent's, so `_exit` must skip the exit handlers and
    // stream buffers.
    [[maybe_unused]] auto const written = ::write(failures, &error, sizeof error);
    ::_exit(EXIT_FAILURE);
}

/// A plain fork would write-protect all our memory, and the window would then stall on a fault for every page it uses.
pid_t startTool(char* const* arguments, char* const* environment, int output, int failures)
{
    auto const parent = ::getpid();
    // The calling thread is suspended until the child execs or exits, so the arrays stay valid
    // while the child uses them.
    auto const child = ::vfork();
    if (child < 0) {
        throwLastError("vfork");
    }
    if (child == 0) {
        becomeTool(arguments, environment, parent, output, failures);
    }
    return child;
}

} // namespace

ChildProcess::ChildProcess(boost::filesystem::path const& program, std::vector<std::string> arguments,
                           Variables variables)
{
    arguments.insert(arguments.begin(), program.string());
    auto environment = untranslatedEnvironment(std::move(variables));
    auto const argumentPointers = detail::terminatedPointers(arguments);
    auto const environmentPointers = detail::terminatedPointers(environment);
    auto output = requirePipe();
    auto failures = requirePipe();

    m_id = startTool(argumentPointers.data(), environmentPointers.data(), output.sink.get(), failures.sink.get());
    m_output = std::move(output.source);

    // While we hold a writing end ourselves, the read below could never reach the end of the pipe.
    failures.sink.close();
    int error = 0;
    // Gives 0 once the exec has closed the last writing end, or the size of `error` when the child
    // reported its errno.
    if (uninterrupted([&] { return ::read(failures.source.get(), &error, sizeof error); }) > 0) {
        // The destructor does not run for a constructor that throws.
        discard();
        throw std::system_error(error, std::generic_category(), "execve");
    }
}

ChildProcess::~ChildProcess()
{
    discard();
}

std::optional<std::string> ChildProcess::readLine()
{
    for (;;) {
        // With "ab\ncd" unread this gives "ab" and keeps "cd". An empty line gives an empty
        // string, not nothing.
        if (auto const end = m_unread.find('\n'); end != std::string::npos) {
            auto line = m_unread.substr(0, end);
            m_unread.erase(0, end + 1);
            return line;
        }
        if (!readMore()) {
            // A last line without a line feed still counts; emptying the buffer makes the next
            // call give nothing.
            return m_unread.empty() ? std::nullopt : std::optional(std::exchange(m_unread, {}));
        }
    }
}

void ChildProcess::kill() const
{
    if (m_id) {
        ::kill(*m_id, SIGKILL);
    }
}

int ChildProcess::wait()
{
    // Taken out first, so that neither `kill` nor the destructor uses a number that the kernel may
    // have given to another process. A second call throws std::bad_optional_access.
    auto const child = std::exchange(m_id, std::nullopt).value();
    int status = 0;
    if (uninterrupted([&] { return ::waitpid(child, &status, 0); }) < 0) {
        throwLastError("waitpid");
    }
    m_endingSignal = WIFSIGNALED(status) ? std::optional(WTERMSIG(status)) : std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
}

bool ChildProcess::readMore()
{
    std::array<char, readChunkBytes> chunk;
    auto const count = uninterrupted([&] { return ::read(m_output.get(), chunk.data(), chunk.size()); });
    if (count < 0) {
        throwLastError("read");
    }
    m_unread.append(chunk.data(), static_cast<std::size_t>(count));
    return count > 0;
}

void ChildProcess::discard() noexcept
{
    if (m_id) {
        kill();
        uninterrupted([this] { return ::waitpid(*m_id, nullptr, 0); });
    }
}

std::string signalName(int signal)
{
    auto const* const abbreviation = ::sigabbrev_np(signal);
    return abbreviation ? std::string("SIG") + abbreviation : std::to_string(signal);
}

} // namespace qv::platform
