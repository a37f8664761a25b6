#pragma once

#include <QDeadlineTimer>
#include <QThread>

namespace qv::cloud::client {

/// The one thread on which the services live. Used from the GUI thread.
class WorkerThread final
{
public:
    WorkerThread();
    ~WorkerThread();

    /// Moves the objects, which have no parents, to the thread and starts it.
    void start(QObjectList const& objects);

    /// Ends the thread once it has done what is queued so far, and returns whether that was before the deadline; if
    /// not, call it again. The objects are then back on the caller's thread, where they can be destroyed; their timers
    /// have ended with the thread.
    bool stop(QDeadlineTimer deadline = QDeadlineTimer::Forever);

private:
    QThread m_thread;
    /// Receives the request to stop, behind everything else in the thread's queue.
    QObject m_mailbox;
    QObjectList m_objects;
};

} // namespace qv::cloud::client
