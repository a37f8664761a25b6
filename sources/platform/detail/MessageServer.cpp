#include "platform/detail/MessageServer.h"

#include "platform/detail/DescriptorDisposal.h"
#include "platform/detail/SystemCall.h"

#include <sys/socket.h>

#include <algorithm>
#include <span>
#include <tuple>
#include <utility>

namespace qv::platform::detail {

namespace {

bool isReady(pollfd const& wait)
{
    return wait.revents != 0;
}

} // namespace

MessageServer::MessageServer(FileDescriptor listener, Handlers handlers)
    : m_listener(std::move(listener))
    , m_handlers(std::move(handlers))
{
}

void MessageServer::serveUntilReadable(std::initializer_list<int> others)
{
    for (;;) {
        std::vector<pollfd> waits;
        for (auto const& client : m_clients) {
            waits.push_back(client.interest());
        }
        auto const listenerIndex = waits.size();
        waits.push_back({.fd = m_listener.get(), .events = POLLIN});
        for (auto const descriptor : others) {
            waits.push_back({.fd = descriptor, .events = POLLIN});
        }
        uninterrupted([&] { return ::poll(waits.data(), waits.size(), -1); });

        if (std::ranges::any_of(std::span(waits).last(others.size()), isReady)) {
            return;
        }
        for (std::size_t index = 0; index < listenerIndex; ++index) {
            if (isReady(waits[index])) {
                serve(m_clients[index]);
            }
        }
        std::erase_if(m_clients, [](MessageChannel const& client) { return !client.isOpen(); });
        if (isReady(waits[listenerIndex])) {
            acceptClient();
        }
    }
}

void MessageServer::acceptClient()
{
    FileDescriptor client(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!m_handlers.admit(client)) {
        closeConnection(std::move(client));
    } else if (client) {
        m_clients.emplace_back(std::move(client), m_handlers.admitSender ? MessageChannel::Senders::Received
                                                                         : MessageChannel::Senders::Ignored);
    }
}

void MessageServer::serve(MessageChannel& client) const
{
    client.transfer();
    while (auto const request = client.take()) {
        if (m_handlers.admitSender && !m_handlers.admitSender(request->sender)) {
            client.close();
            return;
        }
        auto const reply = request->body ? m_handlers.answer(*request->body) : std::nullopt;
        if (reply && request->id != noReplyWanted && !client.send(request->id, *reply)) {
            // The client waits without a limit, so an empty reply is better than none.
            std::ignore = client.send(request->id, {});
        }
    }
}

} // namespace qv::platform::detail
