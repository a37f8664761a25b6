#pragma once

#include <csignal>
#include <initializer_list>

namespace standins {

/// Lets a stand-in program serve until SIGINT, SIGTERM or SIGHUP. Make it before any thread starts, so that all inherit
/// the mask and only `wait` sees a signal.
class StopSignals
{
public:
    StopSignals()
    {
        sigemptyset(&m_signals);
        for (auto const signal : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&m_signals, signal);
        }
        pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
    }

    void wait() const
    {
        int received = 0;
        sigwait(&m_signals, &received);
    }

private:
    sigset_t m_signals{};
};

} // namespace standins
