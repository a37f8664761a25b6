#include "productdb/engine/scheduling/Task.h"

#include "productdb/engine/scheduling/TaskScheduler.h"

#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

namespace QV::FY3 {

struct Task::tStrand
{
    boost::asio::strand<boost::asio::io_context::executor_type> executor;
};

Task::Task() = default;

Task::~Task()
{
    Task::deInit();
}

bool Task::init()
{
    auto* const context = TaskScheduler::get().acquireService(this);
    if (!context) {
        return false;
    }
    std::scoped_lock const lock(m_strandMutex);
    // Braces, since clang 14 does not initialise an aggregate from parentheses.
    m_strand = std::make_unique<tStrand>(tStrand{boost::asio::make_strand(*context)});
    return true;
}

void Task::deInit()
{
    std::scoped_lock const lock(m_strandMutex);
    if (m_strand) {
        m_strand.reset();
        TaskScheduler::get().releaseService(this);
    }
}

bool Task::hasService() const
{
    std::scoped_lock const lock(m_strandMutex);
    return m_strand != nullptr;
}

bool Task::post(std::function<void()> handler)
{
    std::scoped_lock const lock(m_strandMutex);
    if (m_strand) {
        boost::asio::post(m_strand->executor, std::move(handler));
    }
    return m_strand != nullptr;
}

} // namespace QV::FY3
