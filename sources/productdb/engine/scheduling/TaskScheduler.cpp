#include "productdb/engine/scheduling/TaskScheduler.h"

#include <algorithm>

namespace QV::FY3 {

TaskScheduler& TaskScheduler::get()
{
    static TaskScheduler s_instance;
    return s_instance;
}

eServiceResult TaskScheduler::init(unsigned int maxThreads)
{
    std::scoped_lock const lock(m_mutex);
    if (m_started) {
        return eServiceAlreadyStarted;
    }
    m_maxThreads = std::max(maxThreads, 1U);
    m_service.start();
    m_started = true;
    return eServiceOk;
}

eServiceResult TaskScheduler::deInit()
{
    {
        std::scoped_lock const lock(m_mutex);
        if (!m_started) {
            return eServiceNotStarted;
        }
        if (!m_tasks.empty()) {
            return eServiceTasksRegistered;
        }
        m_started = false;
    }
    // Without the lock, which a worker may still want.
    m_service.stop();
    return eServiceOk;
}

boost::asio::io_context* TaskScheduler::acquireService(Task const* task)
{
    std::scoped_lock const lock(m_mutex);
    if (!m_started || !task || !m_tasks.insert(task).second) {
        return nullptr;
    }
    if (m_service.getNumWorkers() < m_maxThreads) {
        m_service.addWorker();
    }
    return &m_service.context();
}

void TaskScheduler::releaseService(Task const* task)
{
    std::scoped_lock const lock(m_mutex);
    m_tasks.erase(task);
}

std::size_t TaskScheduler::getNumThreads() const
{
    std::scoped_lock const lock(m_mutex);
    return m_started ? m_service.getNumWorkers() : 0;
}

} // namespace QV::FY3
