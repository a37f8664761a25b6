#pragma once

#include <QObject>
#include <QTimer>

namespace qv::cloud::client {

/// Signals `elapsed` once, `interval` milliseconds after the last `restart`. The scene's stand-in for QML's `Timer`,
/// which counts on the animation clock: one that starts just as the last animation ends can make Qt stop that clock
/// twice, and warn. This one counts on the event loop's. GUI thread only.
class Countdown : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int interval READ interval WRITE setInterval)

public:
    explicit Countdown(QObject* parent = nullptr);

    int interval() const { return m_timer.interval(); }
    void setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }

    Q_INVOKABLE void restart() { m_timer.start(); }

Q_SIGNALS:
    void elapsed();

private:
    QTimer m_timer;
};

} // namespace qv::cloud::client
