#include "helpertool/InstallHandler.h"

#include "helpertool/Shell.h"
#include "helpertool/StreamRedirection.h"
#include "helpertool/common/CommandAssembly.h"
#include "platform/SystemLog.h"
#include "platform/files/Files.h"
#include "platform/files/Folder.h"
#include "platform/files/NamedPipe.h"
#include "platform/files/RegularFile.h"
#include "platform/process/Shell.h"

#include <cerrno>
#include <chrono>
#include <system_error>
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

InstallCode runInstaller(RunInstallerRequest const& request, platform::FileDescriptor const& package,
                         StreamRedirection& output, StreamRedirection& errors)
{
    auto handedOn = request;
    handedOn.pkg = platform::handedOnFileName();
    auto const commandLine = assembleInstallerCommand(handedOn);
    writeSystemLog(LogPriority::Notice, "Installing (" + commandLine + ") from " + request.pkg);

    if (!platform::createNamedPipe(request.fifoOutName)) {
        return fail(InstallCode::CannotCreatePipe, "Could not create STDOUT fifo");
    }
    auto pipe = platform::openPipeForWriting(request.fifoOutName, readerTimeLimit);
    if (!pipe) {
        return fail(InstallCode::CannotOpenPipe, "Could not open STDOUT fifo for writing");
    }
    if (!output.redirectTo(std::move(pipe))) {
        return fail(InstallCode::CannotRedirectOutput, "Could not redirect STDOUT");
    }
    auto errorFile = platform::openExistingForWriting(request.fileErrName);
    if (!errorFile) {
        return fail(InstallCode::CannotOpenErrorFile, "Could not open STDERR file for writing");
    }
    if (!errors.redirectTo(std::move(errorFile))) {
        return fail(InstallCode::CannotRedirectErrors, "Could not redirect STDERR");
    }
    return runCommand(commandLine, package) ? InstallCode::Success : InstallCode::InstallerFailed;
}

InstallCode install(RunInstallerRequest const& request, StreamRedirection& output, StreamRedirection& errors)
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
        return runInstaller(request, package, output, errors);
    } catch (std::exception const&) {
        return fail(InstallCode::UnexpectedFailure, "An unknown error occurred while installing " + request.pkg);
    }
}

} // namespace

RunInstallerResponse installHandler(RunInstallerRequest const& request)
{
    StreamRedirection errors(platform::StandardStream::Error, errorWarnings);
    StreamRedirection output(platform::StandardStream::Output, outputWarnings);

    auto const code = install(request, output, errors);

    writeSystemLog(LogPriority::Notice, "Done installing (" + request.pkg + ')');
    platform::removeFile(request.fifoOutName);
    return {code};
}

} // namespace qv::cloud::helper
