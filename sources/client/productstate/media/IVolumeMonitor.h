#pragma once

#include "client/productstate/media/MediaDescriptor.h"

#include <QObject>
#include <QString>

namespace qv::cloud::client {

/// A mounted install medium.
struct MediaDescriptorInfo
{
    /// The mount point, without a trailing separator.
    QString volumePath;
    MediaDescriptor descriptor;
    /// An unmount of the volume is refused.
    bool isLocked = true;
};

/// Reports each install medium once when it is mounted and once when it goes.
class IVolumeMonitor : public QObject
{
    Q_OBJECT

public:
    /// Begins to follow the volumes, unless it does already, and checks all of them.
    virtual void start() = 0;
    /// Forgets every medium without a report, so that the next check reports it anew.
    virtual void reset() = 0;
    /// The number of known media.
    [[nodiscard]] virtual unsigned count() const = 0;

public Q_SLOTS:
    /// `count` is up to date when this returns.
    virtual void checkAllVolumes() = 0;
    /// Both ignore a volume that is no known medium.
    virtual void lockVolume(QString const& path) = 0;
    virtual void unlockVolume(QString const& path) = 0;

Q_SIGNALS:
    void mediaConnected(qv::cloud::client::MediaDescriptorInfo m);
    void mediaRemoved(qv::cloud::client::MediaDescriptorInfo m);
};

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::MediaDescriptorInfo)
