#include "client/shell/WorkerThread.h"

#include <utility>

namespace qv::cloud::client {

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
                                          object->moveToThread(home);
                                      }
                                      m_thread.quit();
                                  });
    }
    return m_thread.wait(deadline);
}

} // namespace qv::cloud::client
