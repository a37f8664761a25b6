#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace QV::PA {

/// Threads that end together. Has no lock.
class ThreadPool final
{
public:
    ThreadPool() = default;
    ThreadPool(ThreadPool const&) = delete;
    ThreadPool& operator=(ThreadPool const&) = delete;
    ~ThreadPool();

    void create_thread(std::function<void()> work);

    /// Joins the threads in the order of their creation and forgets them.
    void join_all();

    [[nodiscard]] std::size_t size() const { return m_threads.size(); }

private:
    std::vector<std::thread> m_threads;
};

} // namespace QV::PA
