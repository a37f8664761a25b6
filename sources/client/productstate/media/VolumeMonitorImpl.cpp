/*
 * Keeps a table of mounted install media and reports each change to it through queued signals.
 * Volume events and full checks lead to the same few steps: look for the descriptor file, parse
 * it, then add the medium to the table or take it out. The table decides what is news, so the same
 * volume may be handled repeatedly and from several threads. Files are read without the mutex, and
 * a second look after the reading catches a volume that has gone meanwhile. An eject request is
 * refused while the medium is locked, and the volume is looked at again later.
 */
#include "client/productstate/media/VolumeMonitorImpl.h"

#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"
#include "platform/VolumeWatcher.h"
#include "platform/Volumes.h"

#include <QTimer>

#include <boost/filesystem/operations.hpp>

namespace qv::cloud::client {
namespace {

namespace fs = boost::filesystem;

fs::path descriptorPathOf(QString const& volumePath)
{
    return toBoostFilesystemPath(volumePath) / std::string(kMediaDescriptorFileName);
}

void logFilesystemError(fs::filesystem_error const& error)
{
    qCDebug(lcVolumeMonitor) << "Filesystem exception:" << error.what();
}

// An error counts as no descriptor, so a known medium whose volume can no longer be queried is
// forgotten.
bool hasDescriptor(QString const& volumePath)
{
    try {
        return fs::exists(descriptorPathOf(volumePath));
    } catch (fs::filesystem_error const& error) {
        logFilesystemError(error);
        return false;
    }
}

} // namespace

VolumeMonitorImpl::VolumeMonitorImpl(std::chrono::milliseconds recheckDelay, QObject* parent)
    : QObject(parent)
    , m_recheckDelay(recheckDelay)
{
}

VolumeMonitorImpl::~VolumeMonitorImpl() = default;

void VolumeMonitorImpl::start()
{
    if (m_watcher) {
        return;
    }

    try {
        m_watcher = std::make_unique<platform::VolumeWatcher>(platform::VolumeWatcher::Handlers{
            .mounted = [this](fs::path const& path) { handleVolumeMount(toQString(path)); },
            .unmounted = [this](fs::path const& path) { handleVolumeUnmount(toQString(path)); },
            .ejectRequested = [this](fs::path const& path) { return answerUnmountRequest(toQString(path)); },
        });
    } catch (std::exception const& error) {
        // A check still finds the media, and the next start tries again.
        qCWarning(lcVolumeMonitor) << "Could not watch the volumes:" << error.what();
    }
}

void VolumeMonitorImpl::checkAllVolumes()
{
    auto const volumes = getAllVolumePaths();
    for (auto const& path : volumes) {
        handleVolumeMount(path);
    }

    // Media that went while nothing watched the volumes.
    auto const known = [this] {
        std::scoped_lock const lock(m_mutex);
        return m_media;
    }();
    for (auto const& [path, info] : known) {
        forgetIfGone(path);
    }
}

void VolumeMonitorImpl::reset()
{
    std::scoped_lock const lock(m_mutex);
    m_media.clear();
}

unsigned VolumeMonitorImpl::count() const
{
    std::scoped_lock const lock(m_mutex);
    return static_cast<unsigned>(m_media.size());
}

QVector<QString> VolumeMonitorImpl::getAllVolumePaths() const
{
    QVector<QString> paths;
    for (auto const& volume : platform::mountedVolumes()) {
        paths.append(toQString(volume.mountPoint));
    }
    return paths;
}

void VolumeMonitorImpl::setIsVolumeLocked(QString const& path, bool locked)
{
    std::scoped_lock const lock(m_mutex);
    if (auto const medium = m_media.find(path); medium != m_media.end()) {
        medium->second.isLocked = locked;
    }
}

bool VolumeMonitorImpl::isVolumeLocked(QString const& path) const
{
    std::scoped_lock const lock(m_mutex);
    auto const medium = m_media.find(path);
    // An unknown volume counts as unlocked, so ejecting an ordinary disk is not refused.
    return medium != m_media.end() && medium->second.isLocked;
}

void VolumeMonitorImpl::handleVolumeMount(QString const& path)
{
    try {
        auto const file = descriptorPathOf(path);
        if (!fs::exists(file)) {
            // A volume without a descriptor may be a known path that now holds something else, so
            // its old entry goes.
            handleVolumeUnmount(path);
            return;
        }
        // The lock flag is left at its default, so a new medium starts out locked.
        remember({.volumePath = path, .descriptor = toMediaDescriptor(readFile(file))});

        // If the volume went while we read it, its removal has already been handled and found nothing to remove.
        forgetIfGone(path);
    } catch (fs::filesystem_error const& error) {
        logFilesystemError(error);
    } catch (std::exception const& error) {
        qCDebug(lcVolumeMonitor) << error.what();
    }
}

void VolumeMonitorImpl::remember(MediaDescriptorInfo const& info)
{
    std::scoped_lock const lock(m_mutex);
    // A medium that is known already keeps its entry, including a lock that has been lifted since,
    // and is not reported again.
    if (!m_media.emplace(info.volumePath, info).second) {
        return;
    }

    qCDebug(lcVolumeMonitor).noquote() << "Volume" << info.volumePath << "connected.";
    qCDebug(lcVolumeMonitor) << toString(info.descriptor).c_str();
    post(&VolumeMonitorImpl::mediaConnected, info);
}

void VolumeMonitorImpl::handleVolumeUnmount(QString const& path)
{
    std::scoped_lock const lock(m_mutex);
    // Finding and removing are one step under the mutex. When an accepted eject is followed by the
    // unmount event, the second call finds nothing and stays silent.
    auto const medium = m_media.extract(path);
    if (!medium) {
        return;
    }

    post(&VolumeMonitorImpl::mediaRemoved, medium.mapped());
    qCDebug(lcVolumeMonitor).noquote() << "Volume" << path << "disconnected.";
}

std::optional<std::string> VolumeMonitorImpl::answerUnmountRequest(QString const& path)
{
    if (!isVolumeLocked(path)) {
        // Forgotten before the volume has actually gone. Should it stay mounted after all, the
        // next check finds it and reports it anew.
        handleVolumeUnmount(path);
        return std::nullopt;
    }
    qCWarning(lcVolumeMonitor) << "refusing unmount";
    // The watcher's thread has no event loop to run a timer.
    QMetaObject::invokeMethod(
        this, [this, path] { handleVolumeUnmountLocked(path); }, Qt::QueuedConnection);
    return "Volume is currently in use.";
}

void VolumeMonitorImpl::handleVolumeUnmountLocked(QString const& path)
{
    // Gives a forced eject time to finish. If the descriptor is still there after the delay, the
    // medium stays known.
    QTimer::singleShot(m_recheckDelay, this, [this, path] { forgetIfGone(path); });
}

void VolumeMonitorImpl::forgetIfGone(QString const& path)
{
    if (!hasDescriptor(path)) {
        handleVolumeUnmount(path);
    }
}

void VolumeMonitorImpl::post(Report report, MediaDescriptorInfo const& info)
{
    // Queued even when called on this object's own thread. The callers hold the mutex, and a slot
    // run directly would deadlock as soon as it asked for the count. Posting under the mutex also
    // keeps the reports in the order of the table's changes.
    QMetaObject::invokeMethod(
        this, [this, report, info] { Q_EMIT std::invoke(report, this, info); }, Qt::QueuedConnection);
}

} // namespace qv::cloud::client

#include "moc_VolumeMonitorImpl.cpp"
