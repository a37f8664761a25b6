/*
 * Forwards reports and the consent setting to the current sink while holding the mutex. Since the
 * mutex is held until the sink returns, `setTarget` and `resetTarget` wait for a running report,
 * and a replaced sink gets no more calls once they return.
 */
#include "uret/application/GlobalTelemetry.h"

namespace qv::cloud::client {

GlobalTelemetry& GlobalTelemetry::instance()
{
    static GlobalTelemetry telemetry;
    return telemetry;
}

void GlobalTelemetry::setTarget(Telemetry& target)
{
    std::scoped_lock const lock(m_mutex);
    m_target = &target;
}

void GlobalTelemetry::resetTarget()
{
    // No lock is taken here: `setTarget` takes it, and one thread must not lock a `std::mutex`
    // twice.
    setTarget(m_doNothing);
}

void GlobalTelemetry::setEnabled(bool enabled)
{
    std::scoped_lock const lock(m_mutex);
    m_target->setEnabled(enabled);
}

bool GlobalTelemetry::isEnabled() const
{
    std::scoped_lock const lock(m_mutex);
    return m_target->isEnabled();
}

void GlobalTelemetry::log(InstallationEvent const& event)
{
    std::scoped_lock const lock(m_mutex);
    m_target->log(event);
}

void GlobalTelemetry::log(RelocationEvent const& event)
{
    std::scoped_lock const lock(m_mutex);
    m_target->log(event);
}

void GlobalTelemetry::log(BatchRelocationEvent const& event)
{
    std::scoped_lock const lock(m_mutex);
    m_target->log(event);
}

void GlobalTelemetry::log(UsageStatistics const& statistics)
{
    std::scoped_lock const lock(m_mutex);
    m_target->log(statistics);
}

} // namespace qv::cloud::client
