#pragma once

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

    /// Waits, without a limit, for what is queued so far. The objects are back on the caller's thread afterwards, where
    /// they and their timers can be destroyed.
    void stop();

private:
    QThread m_thread;
    /// Receives the request to stop, behind everything else in the thread's queue.
    QObject m_mailbox;
    QObjectList m_objects;
};

} // namespace qv::cloud::client
