#include "bench/probe/StallMeter.h"

#include <algorithm>

namespace bench {

StallMeter::StallMeter()
{
    m_heartbeat.setTimerType(Qt::PreciseTimer);
    m_heartbeat.setInterval(std::chrono::milliseconds(1));
    connect(&m_heartbeat, &QTimer::timeout, this, &StallMeter::beat);
}

void StallMeter::start()
{
    m_longest = {};
    m_sinceLastBeat.start();
    m_heartbeat.start();
}

double StallMeter::stop()
{
    beat();
    m_heartbeat.stop();
    return std::chrono::duration<double>(m_longest).count();
}

void StallMeter::beat()
{
    m_longest = std::max(m_longest, std::chrono::nanoseconds(m_sinceLastBeat.nsecsElapsed()));
    m_sinceLastBeat.start();
}

} // namespace bench

#include "moc_StallMeter.cpp"
