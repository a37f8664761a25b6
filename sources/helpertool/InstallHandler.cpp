#include "helpertool/InstallHandler.h"

#include "helpertool/Shell.h"
#include "helpertool/StreamRedirection.h"
#include "helpertool/common/CommandAssembly.h"
#include "platform/SystemLog.h"
#include "platform/files/Files.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

namespace qv::cloud::helper {

namespace {

using namespace std::chrono_literals;
using platform::FileDescriptor;
using platform::LogPriority;
using platform::writeSystemLog;

constexpr auto readerTimeLimit = 5s;
constexpr auto readerPollInterval = 5ms;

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

/// A plain open would wait for a reader without limit, and the application may have died.
FileDescriptor openPipeOnceRead(std::string const& path)
{
    auto const deadline = std::chrono::steady_clock::now() + readerTimeLimit;
    for (;;) {
        if (auto pipe = FileDescriptor::open(path, O_WRONLY | O_NONBLOCK)) {
            // The installer must wait at a full pipe, not fail.
            return ::fcntl(pipe.get(), F_SETFL, 0) == 0 ? std::move(pipe) : FileDescriptor();
        }
        if (errno != ENXIO || std::chrono::steady_clock::now() >= deadline) {
            return {};
        }
        std::this_thread::sleep_for(readerPollInterval);
    }
}

InstallCode runInstaller(RunInstallerRequest const& request, StreamRedirection& output, StreamRedirection& errors)
{
    auto const commandLine = assembleInstallerCommand(request);
    writeSystemLog(LogPriority::Notice, "Installing (" + commandLine + ')');

    if (::mkfifo(request.fifoOutName.c_str(), platform::readableByAll) != 0) {
        return fail(InstallCode::CannotCreatePipe, "Could not create STDOUT fifo");
    }
    auto pipe = openPipeOnceRead(request.fifoOutName);
    if (!pipe) {
        return fail(InstallCode::CannotOpenPipe, "Could not open STDOUT fifo for writing");
    }
    if (!output.redirectTo(std::move(pipe))) {
        return fail(InstallCode::CannotRedirectOutput, "Could not redirect STDOUT");
    }
    auto errorFile = FileDescriptor::open(request.fileErrName, O_WRONLY);
    if (!errorFile) {
        return fail(InstallCode::CannotOpenErrorFile, "Could not open STDERR file for writing");
    }
    if (!errors.redirectTo(std::move(errorFile))) {
        return fail(InstallCode::CannotRedirectErrors, "Could not redirect STDERR");
    }
    return runCommand(commandLine) ? InstallCode::Success : InstallCode::InstallerFailed;
}

InstallCode install(RunInstallerRequest const& request, StreamRedirection& output, StreamRedirection& errors)
{
    boost::system::error_code ignored;
    if (!boost::filesystem::exists(request.pkg, ignored)) {
        return InstallCode::PackageNotFound;
    }
    try {
        return runInstaller(request, output, errors);
    } catch (std::exception const&) {
        return fail(InstallCode::UnexpectedFailure, "An unknown error occurred while installing " + request.pkg);
    }
}

} // namespace

RunInstallerResponse installHandler(RunInstallerRequest const& request)
{
    StreamRedirection errors(STDERR_FILENO, errorWarnings);
    StreamRedirection output(STDOUT_FILENO, outputWarnings);

    auto const code = install(request, output, errors);

    writeSystemLog(LogPriority::Notice, "Done installing (" + request.pkg + ')');
    ::unlink(request.fifoOutName.c_str());
    return {code};
}

} // namespace qv::cloud::helper
