#pragma once

#include <cstdint>
#include <memory>
#include <thread>

namespace httplib {
class Server;
}

namespace standins {

/// An HTTP server on the loopback interface, with a thread for each connection. Started and stopped by one thread.
class LoopbackServer
{
public:
    static constexpr auto host = "127.0.0.1";

    /// Takes the port, or a free one for 0. Throws `std::runtime_error` if it is in use.
    explicit LoopbackServer(std::uint16_t port = 0);
    ~LoopbackServer();

    [[nodiscard]] std::uint16_t port() const { return m_port; }
    /// Where the handlers are registered, before `start`.
    [[nodiscard]] httplib::Server& routes() { return *m_server; }

    void start();
    /// Takes no more connections and ends the transfers that are not blocked in a handler. Returns at once.
    void requestStop();
    /// `requestStop`, and then waits for the handlers.
    void stop();

private:
    void bind(std::uint16_t port);

    std::unique_ptr<httplib::Server> m_server;
    std::uint16_t m_port = 0;
    std::thread m_listener;
    bool m_listening = false;
};

} // namespace standins
