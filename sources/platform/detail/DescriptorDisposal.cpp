#include "platform/detail/DescriptorDisposal.h"

#include "platform/Thread.h"
#include "platform/detail/SocketOption.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

namespace qv::platform::detail {

namespace {

class Disposal
{
public:
    Disposal()
    {
        std::thread([this] { closeQueued(); }).detach();
    }

    void add(FileDescriptor descriptor)
    {
        {
            std::scoped_lock const lock(m_mutex);
            m_queue.push_back(std::move(descriptor));
        }
        m_added.notify_one();
    }

private:
    [[noreturn]] void closeQueued()
    {
        std::ignore = setCurrentThreadName("Disposal");
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_added.wait(lock, [&] { return !m_queue.empty(); });
            auto descriptor = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            descriptor.close();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_added;
    std::deque<FileDescriptor> m_queue;
};

} // namespace

void closeElsewhere(FileDescriptor descriptor)
{
    // Never destroyed: its thread may be waiting in a close when the process ends.
    static auto* const disposal = new Disposal;
    disposal->add(std::move(descriptor));
}

void closeConnection(FileDescriptor socket)
{
    if (!socket || socketOption<int>(socket.get(), passRightsOption) == 0) {
        socket.close();
    } else {
        closeElsewhere(std::move(socket));
    }
}

} // namespace qv::platform::detail
