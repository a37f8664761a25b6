#include "helpertool/InstallHandler.h"

#include "helpertool/Shell.h"
#include "helpertool/StreamRedirection.h"
#include "helpertool/common/CommandAssembly.h"
#include "platform/SystemLog.h"
#include "platform/files/Folder.h"
#include "platform/files/NamedPipe.h"
#include "platform/process/Shell.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>

namespace qv::cloud::helper {

namespace {

using namespace std::chrono_literals;
using platform::LogPriority;
using platform::writeSystemLog;

/// The application, which reads the pipe, may have died.
constexpr auto readerTimeLimit = 5s;

constexpr StreamRedirection::Warnings outputWarnings{
    .cannotCloseFile = "Could not close STDOUT fifo",
    .cannotRestore = "Could not restore STDOUT",
    .cannotCloseSaved = "Failed to close temporary STDOUT",
};

constexpr StreamRedirection::Warnings errorWarnings{
    .cannotCloseFile = "Could not close STDERR file",
    .cannotRestore = "Could not restore STDERR",
    .cannotCloseSaved = "Failed to close temporary STDERR",
};

InstallCode fail(InstallCode code, std::string_view text)
{
    writeSystemLog(LogPriority::Error, text);
    return code;
}

/// Where the installer's output goes: the folder that holds the pipe, reached through no link or folder of another
/// user and one that only trusted users may write in, or whose sticky bit keeps them from our names, and the pipe's
/// name in it, and once it is made, the pipe itself, which alone is removed at the end.
struct OutputPipe
{
    /// Whatever else is under its name by now is not ours to remove.
    void removeIfMade() const
    {
        if (!place || !made) {
            return;
        }
        auto const& [folder, name] = *place;
        if (auto const there = folder.entry(name);
            there && there->device == made->device && there->inode == made->inode) {
            std::ignore = folder.remove(name);
        }
    }

    std::optional<std::pair<platform::Folder, std::string>> place;
    std::optional<platform::Entry> made;
};

InstallCode runInstaller(RunInstallerRequest const& request, platform::FileDescriptor const& package,
                         OutputPipe& pipePlace, StreamRedirection& output, StreamRedirection& errors)
{
    auto handedOn = request;
    handedOn.pkg = platform::handedOnFileName();
    auto const commandLine = assembleInstallerCommand(handedOn);
    writeSystemLog(LogPriority::Notice, "The installer reads " + request.pkg + " as " + handedOn.pkg);
    writeSystemLog(LogPriority::Notice, "Installing (" + commandLine + ")");

    // Neither is written through a link, nor in a folder of another user, where it could lead elsewhere.
    auto const& place = pipePlace.place;
    if (!place || !platform::createNamedPipe(place->first, place->second)) {
        return fail(InstallCode::CannotCreatePipe, "Could not create STDOUT fifo");
    }
    pipePlace.made = place->first.entry(place->second);
    auto pipe = platform::openPipeForWriting(place->first, place->second, readerTimeLimit);
    if (!pipe) {
        return fail(InstallCode::CannotOpenPipe, "Could not open STDOUT fifo for writing");
    }
    if (!output.redirectTo(std::move(pipe))) {
        return fail(InstallCode::CannotRedirectOutput, "Could not redirect STDOUT");
    }
    auto errorFile = platform::Folder::openFileAtForWriting(request.fileErrName);
    if (!errorFile) {
        return fail(InstallCode::CannotOpenErrorFile, "Could not open STDERR file for writing");
    }
    if (!errors.redirectTo(std::move(errorFile))) {
        return fail(InstallCode::CannotRedirectErrors, "Could not redirect STDERR");
    }
    return runCommand(commandLine, package) ? InstallCode::Success : InstallCode::InstallerFailed;
}

InstallCode install(RunInstallerRequest const& request, OutputPipe& pipe, StreamRedirection& output,
                    StreamRedirection& errors)
{
    // The installer reads the package that was examined here, through our descriptor of it: what its path leads to
    // later, a package or a link that somebody put in its place meanwhile, has no say. It is reached as any source is,
    // through no link or folder of another user.
    auto const package = platform::Folder::openFileAt(request.pkg);
    if (!package) {
        writeSystemLog(LogPriority::Error,
                       "error: " + request.pkg + ": "
                           + (errno == EINVAL || errno == EISDIR ? "it is not a plain file"
                                                                 : std::generic_category().message(errno)));
        return InstallCode::PackageNotFound;
    }
    try {
        // Whoever else may write in the folder could put a pipe of theirs in the place of ours before it is opened.
        pipe.place = platform::Folder::openParentToFill(request.fifoOutName);
        return runInstaller(request, package, pipe, output, errors);
    } catch (std::exception const&) {
        return fail(InstallCode::UnexpectedFailure, "An unknown error occurred while installing " + request.pkg);
    }
}

} // namespace

RunInstallerResponse installHandler(RunInstallerRequest const& request)
{
    StreamRedirection errors(platform::StandardStream::Error, errorWarnings);
    StreamRedirection output(platform::StandardStream::Output, outputWarnings);

    OutputPipe pipe;
    auto const code = install(request, pipe, output, errors);

    writeSystemLog(LogPriority::Notice, "Done installing (" + request.pkg + ')');
    pipe.removeIfMade();
    return {code};
}

} // namespace qv::cloud::helper
