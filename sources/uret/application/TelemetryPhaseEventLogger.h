/*
 * Collects what is known of one package over several calls and sends one report when its phase
 * ends. `update` stores the package, `log` with `Enqueued` starts the timer, and `log` with
 * `Succeeded` or `Failed` completes the stored event and passes it on. All calls share one event
 * and one timer under the mutex, so packages must follow one another: an `update` before the
 * previous package has ended would put the new name on the old package's report.
 */
#pragma once

#include "uret/Units.h"
#include "uret/application/EventLoggers.h"
#include "uret/application/GlobalTelemetry.h"

#include <QElapsedTimer>

#include <mutex>

namespace qv::cloud::client {

/// Reports to `GlobalTelemetry` how a phase ended and how long that took, counted from the last enqueueing.
/// `Timer` has the interface of `QElapsedTimer`. Safe to call from any thread.
template <typename Interface, Telemetry::InstallationEvent::Phase phase, typename Timer>
class TelemetryPhaseEventLogger final : public Interface
{
public:
    using State = PhaseEventLogger::State;

    void update(QString const& packageName, QString const& packageVersion, std::uint64_t sizeInBytes,
                Telemetry::InstallationEvent::InstallerType installerType,
                Telemetry::InstallationEvent::InstallationType installationType,
                Telemetry::InstallationEvent::Source source) override
    {
        std::scoped_lock const lock(m_mutex);
        m_event.packageName = packageName;
        m_event.packageVersion = packageVersion;
        m_event.installerSizeMiB = uret::toMiB(sizeInBytes);
        m_event.installerType = installerType;
        m_event.installationType = installationType;
        m_event.source = source;
    }

    void log(State state, QString const& failureReason) override
    {
        std::scoped_lock const lock(m_mutex);
        switch (state) {
        case State::Enqueued:
            m_timer.start();
            break;
        // Nothing is restarted here, so waiting in the queue counts: enqueued at 0 ms, started at
        // 2000 ms and finished at 5000 ms gives 5.0 seconds.
        case State::Started:
            break;
        case State::Succeeded:
            // The event is reused, so the empty reason clears that of an earlier failure.
            report(Telemetry::State::Succeeded, {});
            break;
        case State::Failed:
            report(Telemetry::State::Failed, failureReason);
            break;
        }
    }

private:
    static constexpr double millisecondsPerSecond = 1000.0;

    // Expects `log` to hold the mutex already.
    void report(Telemetry::State state, QString const& failureReason)
    {
        m_event.phase = phase;
        m_event.state = state;
        m_event.failureReason = failureReason;
        // Without an earlier `Enqueued` the timer has not been started, and the time reads 0.0.
        m_event.secondsSincePhaseStart =
            m_timer.isValid() ? static_cast<double>(m_timer.elapsed()) / millisecondsPerSecond : 0.0;
        GlobalTelemetry::instance().log(m_event);
    }

    std::mutex m_mutex;
    Telemetry::InstallationEvent m_event;
    Timer m_timer;
};

template <typename Timer = QElapsedTimer>
using TelemetryDownloadEventLogger =
    TelemetryPhaseEventLogger<DownloadEventLogger, Telemetry::InstallationEvent::Phase::Download, Timer>;

template <typename Timer = QElapsedTimer>
using TelemetryInstallationEventLogger =
    TelemetryPhaseEventLogger<InstallationEventLogger, Telemetry::InstallationEvent::Phase::Installation, Timer>;

} // namespace qv::cloud::client
