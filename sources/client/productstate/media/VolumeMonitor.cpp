/*
 * Forwards each call to the implementation object and passes that object's two signals on as its
 * own, which keeps the watcher and the table of media out of the public class.
 */
#include "client/productstate/media/VolumeMonitor.h"

#include "client/productstate/media/VolumeMonitorImpl.h"

namespace qv::cloud::client {

// The implementation is both owned by the pointer and a child of this object. The pointer deletes
// it first, which also takes it off the list of children, so it is not deleted twice.
VolumeMonitor::VolumeMonitor(std::chrono::milliseconds recheckDelay)
    : m_impl(std::make_unique<VolumeMonitorImpl>(recheckDelay, this))
{
    connect(m_impl.get(), &VolumeMonitorImpl::mediaConnected, this, &IVolumeMonitor::mediaConnected);
    connect(m_impl.get(), &VolumeMonitorImpl::mediaRemoved, this, &IVolumeMonitor::mediaRemoved);
}

// Defined here because the pointer needs the complete implementation type to delete it.
VolumeMonitor::~VolumeMonitor() = default;

void VolumeMonitor::start()
{
    // Watching begins before the check, so a volume mounted in between is not missed. One that
    // both of them see is still reported once.
    m_impl->start();
    m_impl->checkAllVolumes();
}

void VolumeMonitor::reset()
{
    m_impl->reset();
}

unsigned VolumeMonitor::count() const
{
    return m_impl->count();
}

void VolumeMonitor::checkAllVolumes()
{
    m_impl->checkAllVolumes();
}

void VolumeMonitor::lockVolume(QString const& path)
{
    m_impl->setIsVolumeLocked(path, true);
}

void VolumeMonitor::unlockVolume(QString const& path)
{
    m_impl->setIsVolumeLocked(path, false);
}

} // namespace qv::cloud::client

#include "moc_IVolumeMonitor.cpp"
#include "moc_VolumeMonitor.cpp"
