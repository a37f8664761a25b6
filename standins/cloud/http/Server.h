#pragma once

#include <cstdint>
#include <memory>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace standins::cloud {

class Cloud;

/// Serves a `Cloud` on the loopback interface, with a thread for each connection.
class Server
{
public:
    /// Takes the port, or a free one for 0. Throws `std::runtime_error` if it is in use.
    Server(Cloud& cloud, std::uint16_t port);
    ~Server();

    [[nodiscard]] std::uint16_t port() const { return m_port; }

    void start();
    /// Ends the transfers under way and waits for their threads.
    void stop();

private:
    void bind(std::uint16_t port);
    void handle(httplib::Request const& httpRequest, httplib::Response& response);

    Cloud& m_cloud;
    std::unique_ptr<httplib::Server> m_server;
    std::uint16_t m_port = 0;
    std::thread m_listener;
};

} // namespace standins::cloud
