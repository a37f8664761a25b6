#pragma once

#include "standins/common/LoopbackServer.h"

#include <cstdint>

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

    [[nodiscard]] std::uint16_t port() const { return m_http.port(); }

    void start() { m_http.start(); }
    /// Ends the transfers under way and waits for their threads.
    void stop();

private:
    void handle(httplib::Request const& httpRequest, httplib::Response& response);

    Cloud& m_cloud;
    LoopbackServer m_http;
};

} // namespace standins::cloud
