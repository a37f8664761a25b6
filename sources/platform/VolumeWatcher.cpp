/*
 * Reports volumes that come and go in the volumes folder, and lets every running watcher object to
 * an eject. Each watcher has a thread that waits for folder events, eject requests and the signal
 * to stop. An eject finds the watchers through their sockets in a shared folder, asks them one
 * after another, and moves the volume's folder away only when none refuses. That move out of the
 * volumes folder is in turn what the watchers report as an unmount.
 */
#include "platform/VolumeWatcher.h"

#include "platform/Root.h"
#include "platform/Volumes.h"
#include "platform/detail/FileWatch.h"
#include "platform/detail/LocalSocket.h"
#include "platform/detail/MessageServer.h"
#include "platform/detail/SystemCall.h"
#include "platform/detail/WakeEvent.h"
#include "platform/files/Files.h"

#include <boost/filesystem/operations.hpp>

#include <sys/inotify.h>

#include <algorithm>
#include <map>
#include <thread>
#include <utility>

namespace qv::platform {

namespace fs = boost::filesystem;

namespace {

constexpr auto volumeKey = "volume";
constexpr auto refusalKey = "refusal";

constexpr std::uint32_t entryAppeared = IN_CREATE | IN_MOVED_TO;
constexpr std::uint32_t entryVanished = IN_DELETE | IN_MOVED_FROM;
// Waits until the writer closes the file, since one that was only just created may still be
// incomplete.
constexpr std::uint32_t fileArrived = IN_CLOSE_WRITE | IN_MOVED_TO;

/// Each watcher listens for eject requests on a socket in this folder.
fs::path watchersFolder()
{
    return systemPath("/var/run/volume-watchers");
}

FileDescriptor listenForEjects(fs::path const& socketPath)
{
    // An eject deletes the sockets that refuse its connection, and one does so between binding and listening.
    auto const lock = lockFolder(socketPath.parent_path());
    auto socket = detail::listenAt(socketPath);
    if (!socket) {
        detail::throwLastError("cannot listen for eject requests");
    }
    return socket;
}

std::vector<detail::MessageChannel> connectToWatchers()
{
    // The listening side holds the same lock while it sets up its socket, so a refused connection
    // below means that the owner is gone, not that it is about to listen.
    auto const lock = lockFolder(watchersFolder());
    std::vector<detail::MessageChannel> watchers;
    for (auto const& entry : fs::directory_iterator(watchersFolder())) {
        // The lock's own file lies among the sockets.
        if (entry.path().filename() == folderLockName) {
            continue;
        }
        if (auto socket = detail::connectTo(entry.path())) {
            watchers.emplace_back(std::move(socket));
        } else if (errno == ECONNREFUSED) {
            fs::remove(entry.path());
        }
    }
    return watchers;
}

/// A watcher that goes away without an answer has no objection.
std::optional<std::string> askForRefusal(detail::MessageChannel& watcher, Volume const& volume)
{
    // A connection carries one request, so the id need not vary and the first reply is the answer.
    constexpr detail::MessageId onlyRequest = 1;
    if (!watcher.send(onlyRequest, {{volumeKey, volume.name}})) {
        return std::nullopt;
    }
    while (watcher.isOpen()) {
        // There is no time limit: a watcher may take as long as it needs to decide, and the eject
        // waits for it.
        auto wait = watcher.interest();
        ::poll(&wait, 1, -1);
        watcher.transfer();
        if (auto const reply = watcher.take()) {
            // A reply without this key is consent, as is one without a body.
            return findProperty<std::string>(reply->body.value_or(PropertyMap()), refusalKey);
        }
    }
    return std::nullopt;
}

void moveAside(Volume const& volume)
{
    auto const shelf = systemPath("/var/ejected");
    fs::create_directories(shelf);
    auto destination = shelf / volume.name;
    // Looks at the name itself and not through a link, so that a dangling link counts as taken
    // too. If "Disk" and "Disk 2" are there, the volume becomes "Disk 3". Without the search, the
    // rename could replace an empty folder of that name.
    for (int number = 2; fs::exists(fs::symlink_status(destination)); ++number) {
        destination = shelf / (volume.name + ' ' + std::to_string(number));
    }
    fs::rename(volume.mountPoint, destination);
}

} // namespace

// The order of the members matters: the folder, the socket path and the watches must exist before
// the initialisers of the volumes watch and the server use them. The constructor fills the map of
// volumes before it starts the thread, and afterwards only the thread touches it, so it needs no
// lock.
class VolumeWatcher::Worker
{
public:
    explicit Worker(Handlers handlers)
        : m_handlers(std::move(handlers))
        , m_volumesWatch(watchVolumesFolder())
        , m_server(listenForEjects(m_socketPath),
                   {.admit = [](FileDescriptor const&) { return true; },
                    .answer = [this](PropertyMap const& request) { return answerEject(request); }})
    {
        // The volumes folder is already watched by now, so a volume that appears during this
        // listing still raises an event. Volumes found here are watched but not reported as
        // mounted.
        for (auto const& volume : mountedVolumes()) {
            if (volume.kind == VolumeKind::Removable) {
                watchVolume(volume.name);
            }
        }
        m_thread = std::thread([this] { run(); });
    }

    ~Worker()
    {
        // Wakes the thread from its wait, and the join keeps the members alive until it has
        // finished. A handler must therefore not destroy its own watcher, as the thread would have
        // to join itself.
        m_stop.signal();
        m_thread.join();
        boost::system::error_code ignored;
        fs::remove(m_socketPath, ignored);
    }

private:
    int watchVolumesFolder() const
    {
        boost::system::error_code ignored;
        fs::create_directories(m_folder, ignored);
        auto const watch = m_watches.add(m_folder, entryAppeared | entryVanished);
        if (!watch) {
            detail::throwLastError("cannot watch the volumes");
        }
        return *watch;
    }

    /// False for what is not a folder.
    bool watchVolume(std::string const& name)
    {
        // IN_ONLYDIR makes the kernel refuse anything but a folder in the same step, with no gap
        // between a check and the watch.
        auto const watch = m_watches.add(m_folder / name, fileArrived | IN_ONLYDIR);
        if (watch) {
            m_volumes.insert_or_assign(name, *watch);
        }
        return watch.has_value();
    }

    void run()
    {
        while (!m_stop.take()) {
            for (auto const& event : m_watches.takeEvents()) {
                if (event.watch == m_volumesWatch) {
                    handleEntryChange(event);
                } else if ((event.mask & fileArrived) != 0) {
                    // The mask test keeps out events that nobody asked for, such as the IN_IGNORED
                    // that follows the removal of a watch.
                    handleArrival(event.watch);
                }
            }
            m_server.serveUntilReadable({m_stop.descriptor(), m_watches.descriptor()});
        }
    }

    void handleEntryChange(detail::FileWatch::Event const& event)
    {
        if (event.name.starts_with('.')) {
            return;
        }
        // Runs for an appearance as well: when a known name appears again, the old volume is
        // reported as unmounted before the new one is mounted.
        if (auto const gone = m_volumes.extract(event.name)) {
            // An inotify watch stays with the folder and not with its name, so it would follow an
            // ejected volume and go on reporting the files that arrive there.
            m_watches.remove(gone.mapped());
            report(m_handlers.unmounted, event.name);
        }
        if ((event.mask & entryAppeared) != 0 && watchVolume(event.name)) {
            report(m_handlers.mounted, event.name);
        }
    }

    // Reports the volume as mounted once more for each file that arrives in its top folder, so
    // handlers must cope with repeated calls for one volume.
    void handleArrival(int watch) const
    {
        for (auto const& [name, volumeWatch] : m_volumes) {
            if (volumeWatch == watch) {
                report(m_handlers.mounted, name);
            }
        }
    }

    void report(std::function<void(fs::path const&)> const& handler, std::string const& name) const
    {
        if (handler) {
            handler(m_folder / name);
        }
    }

    PropertyMap answerEject(PropertyMap const& request) const
    {
        auto const name = findProperty<std::string>(request, volumeKey);
        if (name && m_handlers.ejectRequested) {
            if (auto const refusal = m_handlers.ejectRequested(m_folder / *name)) {
                return {{refusalKey, *refusal}};
            }
        }
        // An empty answer is consent, also when the request names no volume or the watcher has no
        // eject handler.
        return {};
    }

    Handlers const m_handlers;
    fs::path const m_folder = standardFolder(StandardFolder::Volumes);
    // A random name lets several watchers, in one process or many, listen side by side.
    fs::path const m_socketPath = watchersFolder() / fs::unique_path();
    detail::WakeEvent m_stop;
    detail::FileWatch m_watches;
    int const m_volumesWatch;
    /// The watch on the top folder of each volume, by name.
    std::map<std::string, int> m_volumes;
    detail::MessageServer m_server;
    std::thread m_thread;
};

VolumeWatcher::VolumeWatcher(Handlers handlers)
    : m_worker(std::make_unique<Worker>(std::move(handlers)))
{
}

// Defined here because the worker is a complete type only in this file.
VolumeWatcher::~VolumeWatcher() = default;

EjectResult ejectVolume(fs::path const& mountPoint)
{
    auto const volumes = mountedVolumes();
    auto const volume = std::ranges::find(volumes, mountPoint, &Volume::mountPoint);
    if (volume == volumes.end() || volume->kind != VolumeKind::Removable) {
        return {.reason = "No removable volume is mounted there."};
    }
    try {
        for (auto& watcher : connectToWatchers()) {
            // The first refusal ends the round, and the watchers after it are not asked.
            if (auto refusal = askForRefusal(watcher, *volume)) {
                return {.reason = std::move(*refusal)};
            }
        }
        moveAside(*volume);
        return {.ejected = true};
    } catch (fs::filesystem_error const& error) {
        // A failed move ends here too, such as a rename to another file system, and the system's
        // message becomes the reason.
        return {.reason = error.code().message()};
    }
}

} // namespace qv::platform
