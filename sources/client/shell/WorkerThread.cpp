#include "client/shell/WorkerThread.h"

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
    for (auto* const object : std::as_const(m_objects))
        object->moveToThread(&m_thread);
    m_thread.start();
}

void WorkerThread::stop()
{
    if (!m_thread.isRunning())
        return;

    QMetaObject::invokeMethod(&m_mailbox, [this, home = QThread::currentThread()] {
        for (auto* const object : std::as_const(m_objects))
            object->moveToThread(home);
        m_thread.quit();
    });
    m_thread.wait();
}

} // namespace qv::cloud::client
