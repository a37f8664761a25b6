#include "platform/service/Launcher.h"

#include "platform/Root.h"
#include "platform/detail/LocalSocket.h"
#include "platform/detail/MessageChannel.h"
#include "platform/detail/Spawn.h"
#include "platform/detail/SystemCall.h"
#include "platform/files/Files.h"
#include "platform/files/Trust.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <filesystem>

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

constexpr mode_t privateFolderMode = S_IRWXU;
constexpr auto launcherLockName = ".launcher.lock";

/// The folder of the sockets, process files and the launcher's lock, made ours alone. Anybody else who could open the
/// lock could hold every client at the door, and could make a process file name the wrong process. A folder of
/// somebody else's is refused; one of ours that an earlier version left open is closed, and `lockLauncher` replaces a
/// lock that somebody made in it meanwhile.
FileDescriptor openPrivateFolder(boost::filesystem::path const& folder)
{
    std::error_code ignored;
    std::filesystem::create_directories(folder.parent_path().native(), ignored);
    ::mkdir(folder.c_str(), privateFolderMode);

    auto descriptor = FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY);
    struct stat status = {};
    if (!descriptor || ::fstat(descriptor.get(), &status) != 0) {
        return {};
    }
    auto const ownership = ownershipOf(status);
    if (!isTrustedOwner(ownership.owner)) {
        errno = EACCES;
        return {};
    }
    if (!isPrivate(ownership) && ::fchmod(descriptor.get(), privateFolderMode) != 0) {
        return {};
    }
    return descriptor;
}

/// Serialises launching and stopping. The functions of this unnamed namespace are called with it held.
FileDescriptor lockLauncher(Service const& service)
{
    auto const folder = openPrivateFolder(service.socket().parent_path());
    if (!folder) {
        return {};
    }
    auto const open = [&](int flags) {
        return FileDescriptor(detail::uninterrupted([&] {
            return ::openat(folder.get(), launcherLockName, O_RDWR | O_NOFOLLOW | O_CLOEXEC | flags, S_IRUSR | S_IWUSR);
        }));
    };
    auto lock = open(O_CREAT);
    // Whoever made the lock while the folder was open to them could hold it for good. The folder is ours alone now, so
    // the one made in its place is ours.
    if (lock && trustOf(lock) != Trust::OwnerAlone) {
        lock = ::unlinkat(folder.get(), launcherLockName, 0) == 0 ? open(O_CREAT | O_EXCL) : FileDescriptor();
    }
    if (!lock || !lockFile(lock, LOCK_EX)) {
        return {};
    }
    return lock;
}

/// The number in the file may have been reused; only the lock shows that it is still the service's. A process file that
/// somebody else made while the folder was open to them names whatever they like, and its lock is theirs to hold: it
/// names no process of the service's, and `stop` removes it.
std::optional<int> runningProcess(Service const& service)
{
    auto const file = FileDescriptor::open(service.processFile(), O_RDONLY | O_NOFOLLOW);
    if (!file || trustOf(file) != Trust::OwnerAlone || lockFile(file, LOCK_SH | LOCK_NB)) {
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
/// It asks for the writer of every message before anybody can connect. A connection takes its listener's options as it
/// is made, so ours, made before the service has started, would miss those that the service sets: what it wrote between
/// being accepted and being asked would name no writer, and be refused.
FileDescriptor launch(Service const& service)
{
    auto const nothing = FileDescriptor::open("/dev/null", O_RDWR);
    auto const listener = detail::listenAt(service.socket());
    auto const processFile = FileDescriptor::open(service.processFile(), O_WRONLY | O_CREAT | O_EXCL, readableByAll);
    if (!nothing || !listener || !detail::askForSenders(listener.get()) || !processFile
        || !lockFile(processFile, LOCK_EX)) {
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
