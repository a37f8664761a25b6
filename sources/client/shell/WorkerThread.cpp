#include "client/shell/WorkerThread.h"

#include <QAbstractEventDispatcher>

#include <utility>

namespace qv::cloud::client {

namespace {

/// Moving an object with running timers makes Qt queue a call that registers them again on the new thread, and the
/// list that it passes is lost if the object is destroyed before that call is delivered. The thread is ending, so its
/// timers end with it.
void takeHome(QObject& object, QThread* home)
{
    auto* const dispatcher = QAbstractEventDispatcher::instance();
    dispatcher->unregisterTimers(&object);
    for (auto* const child : object.findChildren<QObject*>()) {
        dispatcher->unregisterTimers(child);
    }
    object.moveToThread(home);
}

} // namespace

WorkerThread::WorkerThread()
{
    m_thread.setObjectName(QStringLiteral("Worker"));
}

WorkerThread::~WorkerThread()
{
    stop();
}

void WorkerThread::start(QObjectList const& objects)
{
    m_objects = objects + QObjectList{&m_mailbox};
    for (auto* const object : std::as_const(m_objects)) {
        object->moveToThread(&m_thread);
    }
    m_thread.start();
}

bool WorkerThread::stop(QDeadlineTimer deadline)
{
    if (!m_objects.isEmpty()) {
        QMetaObject::invokeMethod(&m_mailbox,
                                  [this, objects = std::exchange(m_objects, {}), home = QThread::currentThread()] {
                                      for (auto* const object : objects) {
                                          takeHome(*object, home);
                                      }
                                      m_thread.quit();
                                  });
    }
    return m_thread.wait(deadline);
}

} // namespace qv::cloud::client
