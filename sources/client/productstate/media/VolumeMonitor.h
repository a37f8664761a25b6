#pragma once

#include "client/productstate/media/IVolumeMonitor.h"

#include <chrono>
#include <memory>

namespace qv::cloud::client {

class VolumeMonitorImpl;

/// Finds install media among the system's volumes and refuses to let a locked one be ejected.
///
/// Lives on the GUI thread, where `start` is called and the signals are emitted from the event loop. Everything else is
/// safe to call from any thread.
class VolumeMonitor final : public IVolumeMonitor
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultRecheckDelay{2000};

    /// A medium whose eject was refused is looked for again after `recheckDelay`, since the user may have forced it.
    explicit VolumeMonitor(std::chrono::milliseconds recheckDelay = defaultRecheckDelay);
    ~VolumeMonitor() override;

    void start() override;
    void reset() override;
    [[nodiscard]] unsigned count() const override;

public Q_SLOTS:
    void checkAllVolumes() override;
    void lockVolume(QString const& path) override;
    void unlockVolume(QString const& path) override;

private:
    std::unique_ptr<VolumeMonitorImpl> m_impl;
};

} // namespace qv::cloud::client
