/*
 * Keeps the refresh flags and time that others report, and turns the window's wish for a refresh
 * into a signal.
 */
#include "client/viewmodels/application/ClientState.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void ClientState::setGlobalRefreshRunning(bool isRunning)
{
    setAndNotify(this, m_globalRefreshRunning, isRunning, &ClientState::globalRefreshRunningChanged);
}

void ClientState::setGlobalRefreshEnabled(bool isEnabled)
{
    setAndNotify(this, m_globalRefreshEnabled, isEnabled, &ClientState::globalRefreshEnabledChanged);
}

void ClientState::setLastGlobalRefreshTime(QDateTime const& time)
{
    setAndNotify(this, m_lastGlobalRefreshTime, time, &ClientState::lastGlobalRefreshTimeChanged);
}

void ClientState::startGlobalRefresh()
{
    // Emitting does not set the running flag; that is up to whoever calls
    // `setGlobalRefreshRunning`. Both flags start false, so nothing is emitted until a refresh has
    // been enabled.
    if (m_globalRefreshEnabled && !m_globalRefreshRunning) {
        Q_EMIT globalRefreshTriggered();
    }
}

} // namespace qv::cloud::client

#include "moc_ClientState.cpp"
