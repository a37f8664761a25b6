#include "platform/service/Launcher.h"

#include "platform/Root.h"
#include "platform/detail/LocalSocket.h"
#include "platform/detail/Spawn.h"
#include "platform/detail/SystemCall.h"
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <csignal>

namespace qv::platform {

namespace {

bool isPresent(boost::filesystem::path const& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

bool lockFile(FileDescriptor const& file, int operation)
{
    return detail::uninterrupted([&] { return ::flock(file.get(), operation); }) == 0;
}

/// Serialises launching and stopping. The functions of this unnamed namespace are called with it held.
FileDescriptor lockLauncher(Service const& service)
{
    return lockFolder(service.socket().parent_path());
}

/// The number in the file may have been reused; only the lock shows that it is still the service's.
std::optional<int> runningProcess(Service const& service)
{
    auto const file = FileDescriptor::open(service.processFile(), O_RDONLY);
    if (!file || lockFile(file, LOCK_SH | LOCK_NB)) {
        return std::nullopt;
    }
    auto const text = file.readAll().value_or("");
    int process = 0;
    std::from_chars(text.data(), text.data() + text.size(), process);
    return process > 1 ? std::optional(process) : std::nullopt;
}

void stop(Service const& service)
{
    if (auto const process = runningProcess(service)) {
        // The service leads a process group. Its commands may tidy up; it has nothing to tidy itself.
        ::kill(-*process, SIGTERM);
        if (::kill(*process, SIGKILL) == 0) {
            lockFile(FileDescriptor::open(service.processFile(), O_RDONLY), LOCK_SH);
        }
    }
    ::unlink(service.socket().c_str());
    ::unlink(service.processFile().c_str());
}

/// The socket is made here and handed over, so the first client can connect without waiting for the service to start.
FileDescriptor launch(Service const& service)
{
    auto const nothing = FileDescriptor::open("/dev/null", O_RDWR);
    auto const listener = detail::listenAt(service.socket());
    auto const processFile = FileDescriptor::open(service.processFile(), O_WRONLY | O_CREAT | O_EXCL, readableByAll);
    if (!nothing || !listener || !processFile || !lockFile(processFile, LOCK_EX)) {
        return {};
    }
    auto const home = "/" + standardFolder(StandardFolder::Home).lexically_relative(root()).string();
    auto const process = detail::spawnDetached({
        .program = service.executable(),
        .environment = std::vector<std::string>{"HOME=" + home, "LANG=C.UTF-8"},
        .descriptors = {nothing.get(), nothing.get(), nothing.get(), listener.get(), processFile.get()},
    });
    if (!process) {
        return {};
    }
    if (!processFile.writeAll(std::to_string(*process) + '\n')) {
        // Unrecorded, it could never be stopped.
        ::kill(*process, SIGKILL);
        return {};
    }
    return detail::connectTo(service.socket());
}

} // namespace

FileDescriptor connectToService(Service const& service)
{
    auto const lock = isPresent(service.jobFile()) ? lockLauncher(service) : FileDescriptor();
    if (!lock) {
        return {};
    }
    if (auto socket = detail::connectTo(service.socket()); socket || (errno != ENOENT && errno != ECONNREFUSED)) {
        return socket;
    }
    stop(service);
    return launch(service);
}

std::optional<int> serviceProcess(Service const& service)
{
    if (!isPresent(service.processFile())) {
        return std::nullopt;
    }
    auto const lock = lockLauncher(service);
    return runningProcess(service);
}

void stopService(Service const& service)
{
    if (isPresent(service.socket().parent_path())) {
        auto const lock = lockLauncher(service);
        stop(service);
    }
}

} // namespace qv::platform
