#pragma once

#include "platform/PropertyList.h"
#include "platform/detail/MessageChannel.h"
#include "platform/files/FileDescriptor.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace qv::platform::detail {

/// Answers the dictionaries that clients send to a listening socket: on one thread, one at a time over all clients.
class MessageServer
{
public:
    struct Handlers
    {
        /// Gets each accepted socket, or an invalid one when accepting failed. False closes it unread.
        std::function<bool(FileDescriptor const& client)> admit;
        /// When given, gets the sender of each message before it is answered, or nothing when the kernel named no
        /// single one. False closes that connection, with this message and all after it unanswered.
        std::function<bool(std::optional<Sender> const& sender)> admitSender;
        /// The reply, if the request is to get one.
        std::function<std::optional<PropertyMap>(PropertyMap const& request)> answer;
    };

    MessageServer(FileDescriptor listener, Handlers handlers);

    /// Serves until one of the other descriptors is readable.
    void serveUntilReadable(std::initializer_list<int> others);

private:
    void acceptClient();
    void serve(MessageChannel& client) const;

    FileDescriptor m_listener;
    Handlers m_handlers;
    std::vector<MessageChannel> m_clients;
};

} // namespace qv::platform::detail
