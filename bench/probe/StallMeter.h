#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace bench {

/// Finds the longest time for which its thread did not return to the event loop.
class StallMeter final : public QObject
{
    Q_OBJECT

public:
    StallMeter();

    Q_INVOKABLE void start();
    /// The longest stall since `start`, in seconds.
    Q_INVOKABLE double stop();

private:
    void beat();

    QTimer m_heartbeat;
    QElapsedTimer m_sinceLastBeat;
    std::chrono::nanoseconds m_longest{};
};

} // namespace bench
