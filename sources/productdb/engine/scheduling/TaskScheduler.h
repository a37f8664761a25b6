#pragma once

#include "productdb/engine/scheduling/IOService.h"

#include <cstddef>
#include <mutex>
#include <set>

namespace QV::FY3 {

class Task;

/// Runs the handlers of all tasks on a pool that grows by one thread per task, up to a maximum.
/// `init` and `deInit` belong to one thread; the rest is safe to call from any.
class TaskScheduler final
{
public:
    static TaskScheduler& get();

    [[nodiscard]] eServiceResult init(unsigned int maxThreads);

    /// Refused while a task is registered.
    eServiceResult deInit();

    /// Null while the scheduler is stopped, and for a task that is null or registered already.
    [[nodiscard]] boost::asio::io_context* acquireService(Task const* task);
    void releaseService(Task const* task);

    [[nodiscard]] std::size_t getNumThreads() const;

private:
    TaskScheduler() = default;

    mutable std::mutex m_mutex;
    bool m_started = false;
    unsigned int m_maxThreads = 4;
    std::set<Task const*> m_tasks;
    /// Last, because the handlers that go with it may release their tasks.
    IOService m_service{"FY3 TaskScheduler Worker"};
};

} // namespace QV::FY3
