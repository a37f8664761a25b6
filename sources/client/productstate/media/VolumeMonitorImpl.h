#pragma once

#include "client/productstate/media/IVolumeMonitor.h"

#include <QVector>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qv::platform {
class VolumeWatcher;
}

namespace qv::cloud::client {

/// The table of known media behind `VolumeMonitor`, and its tie to the system's volume events.
///
/// Those events arrive on the watcher's thread and checks on any. So that a medium's removal never overtakes its
/// arrival, every report goes through this object's event loop, in the order in which the table changed.
class VolumeMonitorImpl final : public QObject
{
    Q_OBJECT

public:
    VolumeMonitorImpl(std::chrono::milliseconds recheckDelay, QObject* parent);
    ~VolumeMonitorImpl() override;

    void start();
    void checkAllVolumes();
    void reset();
    [[nodiscard]] unsigned count() const;
    [[nodiscard]] QVector<QString> getAllVolumePaths() const;
    void setIsVolumeLocked(QString const& path, bool locked);

Q_SIGNALS:
    void mediaConnected(qv::cloud::client::MediaDescriptorInfo info);
    void mediaRemoved(qv::cloud::client::MediaDescriptorInfo info);

private:
    using Report = void (VolumeMonitorImpl::*)(MediaDescriptorInfo);

    void handleVolumeMount(QString const& path);
    void handleVolumeUnmount(QString const& path);
    void handleVolumeUnmountLocked(QString const& path);
    /// The reason for a refusal, or nothing.
    [[nodiscard]] std::optional<std::string> answerUnmountRequest(QString const& path);
    [[nodiscard]] bool isVolumeLocked(QString const& path) const;
    void remember(MediaDescriptorInfo const& info);
    void forgetIfGone(QString const& path);
    /// Needs the mutex.
    void post(Report report, MediaDescriptorInfo const& info);

    std::chrono::milliseconds const m_recheckDelay;
    mutable std::mutex m_mutex;
    std::map<QString, MediaDescriptorInfo> m_media;
    /// Last, so that its thread has ended before the table goes.
    std::unique_ptr<platform::VolumeWatcher> m_watcher;
};

} // namespace qv::cloud::client
