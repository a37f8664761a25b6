#include "platform/service/ServiceConnection.h"

#include "platform/Thread.h"
#include "platform/detail/MessageChannel.h"
#include "platform/detail/WakeEvent.h"
#include "platform/service/Launcher.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

namespace qv::platform {

class ServiceConnection::Transport
{
public:
    struct Request
    {
        PropertyMap body;
        ReplyHandler onReply;
    };

    Transport(Service service, EventHandler onEvent)
        : m_service(std::move(service))
        , m_onEvent(std::move(onEvent))
    {
    }

    void enqueue(Request request)
    {
        std::scoped_lock const lock(m_mutex);
        m_queue.push_back(std::move(request));
        m_wake.signal();
    }

    void stop()
    {
        m_stopping = true;
        m_wake.signal();
    }

    void run()
    {
        std::ignore = setCurrentThreadName("ServiceClient");
        while (!m_stopping) {
            waitForWork();
            for (auto& request : takeQueue()) {
                send(std::move(request));
            }
            receive();
        }
        for (auto const& request : takeQueue()) {
            fail(request.onReply);
        }
        failPending();
    }

private:
    bool isOpen() const { return m_channel && m_channel->isOpen(); }

    void waitForWork() const
    {
        std::array waits{pollfd{.fd = m_wake.descriptor(), .events = POLLIN},
                         isOpen() ? m_channel->interest() : pollfd{.fd = -1}};
        ::poll(waits.data(), waits.size(), -1);
        m_wake.take();
    }

    std::vector<Request> takeQueue()
    {
        std::scoped_lock const lock(m_mutex);
        return std::exchange(m_queue, {});
    }

    void send(Request request)
    {
        if (!m_channel) {
            m_channel.emplace(connectToService(m_service));
            if (!isOpen()) {
                m_onEvent({.description = "Connection invalid"});
            }
        }
        auto const id = request.onReply ? ++m_lastId : detail::noReplyWanted;
        if (!isOpen() || !m_channel->send(id, request.body)) {
            fail(request.onReply);
        } else if (request.onReply) {
            m_pending.emplace(id, std::move(request.onReply));
        }
    }

    void receive()
    {
        if (!isOpen()) {
            return;
        }
        m_channel->transfer();
        while (auto reply = m_channel->take()) {
            if (auto const pending = m_pending.extract(reply->id)) {
                pending.mapped()(std::move(reply->body));
            } else if (reply->body) {
                m_onEvent({.isError = false, .description = toPropertyList(*reply->body).value_or("")});
            }
        }
        if (!isOpen()) {
            m_onEvent({.description = "Connection interrupted"});
            failPending();
        }
    }

    static void fail(ReplyHandler const& onReply)
    {
        if (onReply) {
            onReply(std::nullopt);
        }
    }

    void failPending()
    {
        for (auto const& pending : std::exchange(m_pending, {})) {
            fail(pending.second);
        }
    }

    Service const m_service;
    EventHandler const m_onEvent;
    detail::WakeEvent const m_wake;
    std::atomic<bool> m_stopping = false;

    std::mutex m_mutex;
    std::vector<Request> m_queue;

    // The rest belongs to the thread.
    std::optional<detail::MessageChannel> m_channel;
    std::map<detail::MessageId, ReplyHandler> m_pending;
    detail::MessageId m_lastId = detail::noReplyWanted;
};

ServiceConnection::ServiceConnection(Service service, EventHandler onEvent)
    : m_transport(std::make_shared<Transport>(std::move(service), std::move(onEvent)))
    , m_thread(&Transport::run, m_transport)
{
}

ServiceConnection::~ServiceConnection()
{
    m_transport->stop();
    // A handler may drop the last reference to its own connection. The thread shares the transport for that case.
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();
    } else {
        m_thread.join();
    }
}

void ServiceConnection::send(PropertyMap request, ReplyHandler onReply)
{
    m_transport->enqueue({std::move(request), std::move(onReply)});
}

} // namespace qv::platform
