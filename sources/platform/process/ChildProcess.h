#pragma once

#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qv::platform {

/// A tool whose standard output is read line by line, and which never outlives us: should we be killed, it gets SIGTERM
/// and so the chance to save its work.
///
/// The tool shares our standard input and error but no other descriptor, and our environment but for the locale, which
/// is "C" so that its output is not translated. The object must stay on the thread that made it.
class ChildProcess
{
public:
    /// Values by name, in addition to our environment or in place of its own.
    using Variables = std::map<std::string, std::string>;

    /// @throws std::system_error, whose text names the step that failed.
    ChildProcess(boost::filesystem::path const& program, std::vector<std::string> arguments, Variables variables = {});
    /// Kills the tool unless it was waited for.
    ~ChildProcess();

    ChildProcess(ChildProcess const&) = delete;
    ChildProcess& operator=(ChildProcess const&) = delete;

    /// Blocks for the next line, without its line feed. Nothing at the end of the output.
    /// @throws std::system_error
    [[nodiscard]] std::optional<std::string> readLine();

    /// Sends SIGKILL. What the tool has already written can still be read.
    void kill() const;

    /// Blocks until the tool has ended, and gives its exit code or the number of the signal that ended it. Call it
    /// once.
    /// @throws std::system_error
    [[nodiscard]] int wait();

    /// After `wait`: the signal that ended the tool, sent by `kill` or by anyone else, or nothing when it exited by
    /// itself. The code that `wait` gave cannot tell: a tool may exit with the number that the signal has.
    [[nodiscard]] std::optional<int> endingSignal() const { return m_endingSignal; }

private:
    [[nodiscard]] bool readMore();
    void discard() noexcept;

    std::optional<pid_t> m_id;
    FileDescriptor m_output;
    std::string m_unread;
    std::optional<int> m_endingSignal;
};

/// The name of a signal for the log, such as "SIGKILL", or its number when it has none.
[[nodiscard]] std::string signalName(int signal);

} // namespace qv::platform
