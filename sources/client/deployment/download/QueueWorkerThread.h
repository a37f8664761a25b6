#pragma once

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace qv::cloud::client {

/// Processes items in their order of arrival, on a thread that exists only while there is work. Safe to call from any
/// thread.
template <typename Function, typename Item>
class QueueWorkerThread
{
public:
    explicit QueueWorkerThread(Function function)
        : m_function(std::move(function))
    {
    }

    /// Drops the waiting items and waits for the one in progress.
    ~QueueWorkerThread()
    {
        clear();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    QueueWorkerThread(QueueWorkerThread const&) = delete;
    QueueWorkerThread& operator=(QueueWorkerThread const&) = delete;

    void push(Item item)
    {
        std::scoped_lock const lock(m_mutex);
        m_items.push_back(std::move(item));
        if (m_running) {
            return;
        }

        // Clearing the flag was the last thing that the previous thread did under the lock, so this is brief.
        if (m_thread.joinable()) {
            m_thread.join();
        }
        m_thread = std::thread([this] { process(); });
        m_running = true;
    }

    /// Drops the waiting items.
    void clear()
    {
        removeIf([](Item const&) { return true; });
    }

    /// Removes the waiting items that match, and says whether there were any.
    template <typename Predicate>
    bool removeIf(Predicate matches)
    {
        std::scoped_lock const lock(m_mutex);
        return std::erase_if(m_items, matches) > 0;
    }

private:
    void process()
    {
        std::unique_lock lock(m_mutex);
        while (!m_items.empty()) {
            auto const item = std::move(m_items.front());
            m_items.pop_front();
            lock.unlock();
            m_function(item);
            lock.lock();
        }
        m_running = false;
    }

    Function m_function;
    std::mutex m_mutex;
    bool m_running = false;
    std::thread m_thread;
    std::deque<Item> m_items;
};

} // namespace qv::cloud::client
