#include "productdb/engine/scheduling/ThreadPool.h"

namespace QV::PA {

ThreadPool::~ThreadPool()
{
    join_all();
}

void ThreadPool::create_thread(std::function<void()> work)
{
    m_threads.emplace_back(std::move(work));
}

void ThreadPool::join_all()
{
    for (auto& thread : m_threads) {
        thread.join();
    }
    m_threads.clear();
}

} // namespace QV::PA
