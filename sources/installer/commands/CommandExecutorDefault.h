#pragma once

#include "installer/Configuration.h"
#include "installer/commands/Shell.h"

#include <string>
#include <vector>

namespace qv::installer::util {

// The privileged commands. These texts only select an operation of the helper tool; no such program is run.
inline constexpr char k_cmdMakedir[] = "/bin/mkdir";
inline constexpr char k_cmdRemove[] = "/bin/rm";
inline constexpr char k_cmdCopy[] = "/bin/cp";
inline constexpr char k_cmdInstallerExecutablePath[] = "/usr/sbin/installer";

/// The one argument that `execute` leaves to the shell: it merges the error stream into the output.
inline constexpr char k_mergeErrorStream[] = "2>&1";

/// The installer's door to the outside: runs ordinary commands as child processes and hands privileged ones to the
/// helper tool. Every operation blocks the installation thread and throws `Exception`.
///
/// The exit status of a child is never looked at; callers judge its output.
class CommandExecutorDefault
{
public:
    using Arguments = std::vector<std::string>;

    virtual ~CommandExecutorDefault() = default;

    /// `command` is shell text. The arguments reach the program as they are.
    virtual void execute(std::string const& command, LineCallback const& onLine, Arguments const& arguments);

    /// Understands "/bin/mkdir -p FOLDER", "/bin/rm -r -f PATH", "/bin/cp -a -f -v SOURCE FOLDER" and
    /// "/usr/sbin/installer ...", and ignores anything else. The first two call back with an empty text when they
    /// succeed and are silent when they do not. The installer's lines arrive on the helper client's reader thread.
    virtual void executeWithPrivileges(std::string const& command, LineCallback const& onLine,
                                       Arguments const& arguments);

    virtual void writePlist(std::string const& domain, std::string const& key, PreferenceValue const& value);
    virtual void expandPackage(std::string const& source, std::string const& destination);
    virtual void extractArchive(std::string const& source, std::string const& destination, Arguments const& options);

    /// Runs shell text and returns its whole output.
    virtual std::string execute(std::string const& command);
};

} // namespace qv::installer::util
