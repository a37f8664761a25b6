#pragma once

#include "standins/common/HostileServer.h"
#include "standins/common/LoopbackServer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace standins::cloud {

class Cloud;

/// Serves a `Cloud` on the loopback interface.
class Server
{
public:
    /// Takes the port, or a free one for 0. Throws `std::runtime_error` if it is in use.
    Server(Cloud& cloud, std::uint16_t port);

    [[nodiscard]] std::uint16_t port() const { return m_front.port(); }

    void start() { m_http.start(); }
    /// Ends the transfers under way and waits for their threads.
    void stop();

private:
    void handle(httplib::Request const& httpRequest, httplib::Response& response);

    /// Whether a hostile fault meets the request with this head.
    [[nodiscard]] std::optional<HostileReply> hostileReplyTo(std::string const& requestHead);

    Cloud& m_cloud;
    LoopbackServer m_http;
    /// Where the clients connect: it answers the hostile faults itself, and passes every other connection to `m_http`.
    HostileFront m_front;
};

} // namespace standins::cloud
