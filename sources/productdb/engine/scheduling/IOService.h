#pragma once

#include "productdb/engine/scheduling/ThreadPool.h"

#include <cstddef>
#include <memory>
#include <string>

namespace boost::asio {
class io_context;
}

namespace QV::FY3 {

/// What `init` and `deInit` of the engine's services give.
enum eServiceResult
{
    eServiceOk = 0,
    eServiceAlreadyStarted = 1,
    eServiceNotStarted = 2,
    eServiceTasksRegistered = 3,
};

/// An `io_context` with the threads that run it. It can be started again after a stop. Has no lock.
class IOService final
{
public:
    /// An empty name leaves the workers unnamed.
    explicit IOService(std::string threadName = {});
    ~IOService();

    /// Starts the first worker.
    void start();
    void addWorker();

    /// Returns when the handlers that are running have ended. Must not be called by a worker.
    void stop();

    [[nodiscard]] std::size_t getNumWorkers() const { return m_workers.size(); }
    [[nodiscard]] boost::asio::io_context& context();

private:
    struct tContext;

    void work();

    std::string const m_threadName;
    std::unique_ptr<tContext> m_context;
    PA::ThreadPool m_workers;
};

} // namespace QV::FY3
