#include "productdb/engine/scheduling/IOService.h"

#include "libs/qvlibs/gp/system/Thread.h"

#include <optional>
#include <utility>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

namespace QV::FY3 {

struct IOService::tContext
{
    boost::asio::io_context io;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> workGuard;
};

IOService::IOService(std::string threadName)
    : m_threadName(std::move(threadName))
    , m_context(std::make_unique<tContext>())
{
}

IOService::~IOService()
{
    stop();
}

void IOService::start()
{
    m_context->workGuard.emplace(m_context->io.get_executor());
    addWorker();
}

void IOService::addWorker()
{
    m_workers.create_thread([this] { work(); });
}

void IOService::stop()
{
    m_context->workGuard.reset();
    m_context->io.stop();
    m_workers.join_all();
    m_context->io.restart();
}

boost::asio::io_context& IOService::context()
{
    return m_context->io;
}

void IOService::work()
{
    if (!m_threadName.empty()) {
        qv::this_thread::set_name(m_threadName);
    }
    while (!m_context->io.stopped()) {
        try {
            m_context->io.run();
        } catch (std::exception const&) {
            // One task's failure must not take a worker away from the others.
        }
    }
}

} // namespace QV::FY3
