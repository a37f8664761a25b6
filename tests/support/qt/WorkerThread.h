#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <initializer_list>

namespace qv::test {

/// Stands for the application's worker thread. Declare it after the objects that it takes, so that it ends first.
class WorkerThread
{
public:
    WorkerThread(std::initializer_list<QObject*> objects)
    {
        m_context.moveToThread(&m_thread);
        for (auto* object : objects) {
            object->moveToThread(&m_thread);
        }
        m_thread.start();
    }

    ~WorkerThread()
    {
        m_thread.quit();
        m_thread.wait();
    }

    /// Runs `work` on the thread, after everything that is queued there, and waits for it.
    void run(std::function<void()> const& work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

    /// Waits until the thread has handled everything that is queued there.
    void drain()
    {
        run([] {});
    }

    [[nodiscard]] bool isCurrent() const { return QThread::currentThread() == &m_thread; }

private:
    QThread m_thread;
    QObject m_context;
};

} // namespace qv::test
