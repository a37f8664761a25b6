#pragma once

#include <QDateTime>
#include <QObject>

namespace qv::cloud::client {

/// The refresh of everything that the application knows about products, as the window sees it. Lives on the GUI thread.
class ClientState final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool globalRefreshRunning READ globalRefreshRunning NOTIFY globalRefreshRunningChanged)
    Q_PROPERTY(bool globalRefreshEnabled READ globalRefreshEnabled NOTIFY globalRefreshEnabledChanged)
    Q_PROPERTY(QDateTime lastGlobalRefreshTime READ lastGlobalRefreshTime NOTIFY lastGlobalRefreshTimeChanged)

public:
    bool globalRefreshRunning() const { return m_globalRefreshRunning; }
    bool globalRefreshEnabled() const { return m_globalRefreshEnabled; }
    /// Invalid before the first refresh.
    QDateTime lastGlobalRefreshTime() const { return m_lastGlobalRefreshTime; }

    void setGlobalRefreshRunning(bool isRunning);
    void setGlobalRefreshEnabled(bool isEnabled);
    void setLastGlobalRefreshTime(QDateTime const& time);

Q_SIGNALS:
    void globalRefreshRunningChanged(bool isRunning);
    void globalRefreshEnabledChanged(bool isEnabled);
    void globalRefreshTriggered();
    void lastGlobalRefreshTimeChanged(QDateTime const& time);

public Q_SLOTS:
    /// Does nothing while a refresh is running or not allowed.
    void startGlobalRefresh();

private:
    bool m_globalRefreshRunning = false;
    bool m_globalRefreshEnabled = false;
    QDateTime m_lastGlobalRefreshTime;
};

} // namespace qv::cloud::client
