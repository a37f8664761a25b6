#include "standins/common/LoopbackServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <future>
#include <list>
#include <stdexcept>
#include <utility>

namespace standins {

namespace {

using namespace std::chrono_literals;

/// A download tool on a busy machine may stop reading for a good while.
constexpr auto writeTimeout = 30s;

/// A pool of fixed size would run dry as soon as enough replies are held or stalled.
class ThreadPerConnection final : public httplib::TaskQueue
{
public:
    void enqueue(std::function<void()> connection) override
    {
        m_connections.remove_if([](auto const& thread) { return thread.wait_for(0s) == std::future_status::ready; });
        m_connections.push_back(std::async(std::launch::async, std::move(connection)));
    }

    void shutdown() override { m_connections.clear(); }

private:
    std::list<std::future<void>> m_connections;
};

} // namespace

LoopbackServer::LoopbackServer(std::uint16_t port)
    : m_server(std::make_unique<httplib::Server>())
{
    m_server->new_task_queue = [] { return new ThreadPerConnection; };
    m_server->set_tcp_nodelay(true);
    m_server->set_write_timeout(writeTimeout);
    // An idle connection would keep `stop` waiting.
    m_server->set_keep_alive_max_count(1);
    bind(port);
}

LoopbackServer::~LoopbackServer()
{
    stop();
}

void LoopbackServer::bind(std::uint16_t port)
{
    auto const listeningSocket = std::make_shared<socket_t>();
    // In place of the library's SO_REUSEPORT, under which two stand-ins would share a port without a word.
    m_server->set_socket_options([listeningSocket](socket_t socket) {
        int const on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        *listeningSocket = socket;
    });

    auto const bound = port == 0 ? m_server->bind_to_any_port(host) : m_server->bind_to_port(host, port) ? port : -1;
    // The library's backlog of five makes a burst of calls wait for their connections to be tried again.
    if (bound < 0 || ::listen(*listeningSocket, SOMAXCONN) != 0) {
        throw std::runtime_error{"Cannot listen on port " + std::to_string(port)};
    }
    m_port = static_cast<std::uint16_t>(bound);
}

void LoopbackServer::start()
{
    m_listener = std::thread{[this] { m_server->listen_after_bind(); }};
    // Until then the library would ignore a `stop`.
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
    m_listening = true;
}

void LoopbackServer::requestStop()
{
    // The library must not be told twice.
    if (std::exchange(m_listening, false)) {
        m_server->stop();
    }
}

void LoopbackServer::stop()
{
    requestStop();
    if (m_listener.joinable()) {
        m_listener.join();
    }
}

} // namespace standins
