#include "robot/anyrpc/XmlHttpServer.h"

#include "platform/TcpSocket.h"
#include "robot/anyrpc/HttpConnection.h"

#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <tuple>
#include <vector>

namespace anyrpc {
namespace {

using boost::asio::ip::tcp;

/// Clients that never finish a request must not use up the program's descriptors.
constexpr std::size_t maxConnections = 32;

/// Hands a descriptor over to an Asio socket. Should that refuse it, it is closed.
template <typename Socket>
boost::system::error_code adopt(Socket& socket, qv::platform::FileDescriptor descriptor)
{
    boost::system::error_code error;
    socket.assign(tcp::v4(), descriptor.get(), error);
    if (!error) {
        std::ignore = descriptor.release();
    }
    return error;
}

} // namespace

/// The listening socket and its connections. The sockets come from the platform layer, because Asio's own would be
/// inherited by child processes and keep the port taken after we have gone.
class XmlHttpServer::Listener
{
public:
    /// Throws `boost::system::system_error`.
    Listener(std::uint16_t port, int backlog, MethodManager const& methods)
        : m_methods(methods)
        , m_acceptor(m_context)
    {
        if (auto const error = adopt(m_acceptor, qv::platform::openTcpSocket())) {
            throw boost::system::system_error(error);
        }
        m_acceptor.set_option(tcp::acceptor::reuse_address(true));
        m_acceptor.bind({tcp::v4(), port});
        m_acceptor.listen(backlog);
        AwaitClient();
    }

    int GetPort() const { return m_acceptor.local_endpoint().port(); }

    void Work(std::chrono::milliseconds budget) { m_context.run_for(budget); }

private:
    void AwaitClient()
    {
        m_acceptor.async_wait(tcp::acceptor::wait_read, [this](boost::system::error_code const& /*error*/) {
            AcceptClient();
            AwaitClient();
        });
    }

    void AcceptClient()
    {
        tcp::socket socket(m_context);
        if (adopt(socket, qv::platform::acceptConnection(m_acceptor.native_handle()))) {
            return; // The client has given up, or we have no room for it now.
        }
        MakeRoom();
        auto const connection = std::make_shared<HttpConnection>(std::move(socket), m_methods);
        m_connections.push_back(connection);
        connection->ReadRequest();
    }

    void MakeRoom()
    {
        std::erase_if(m_connections, [](auto const& connection) { return connection.expired(); });
        if (m_connections.size() >= maxConnections) {
            auto const idlest = std::ranges::min_element(
                m_connections, {}, [](auto const& connection) { return connection.lock()->GetLastUse(); });
            idlest->lock()->Close();
            m_connections.erase(idlest);
        }
    }

    MethodManager const& m_methods;
    boost::asio::io_context m_context;
    tcp::acceptor m_acceptor;
    std::vector<std::weak_ptr<HttpConnection>> m_connections;
};

XmlHttpServer::XmlHttpServer() = default;

XmlHttpServer::~XmlHttpServer() = default;

bool XmlHttpServer::BindAndListen(int port, int backlog)
{
    if (!std::in_range<std::uint16_t>(port)) {
        return false;
    }
    try {
        m_listener = std::make_unique<Listener>(static_cast<std::uint16_t>(port), backlog, m_methods);
        return true;
    } catch (boost::system::system_error const&) {
        return false;
    }
}

int XmlHttpServer::GetPort() const
{
    return m_listener ? m_listener->GetPort() : 0;
}

void XmlHttpServer::Work(int milliseconds)
{
    if (m_listener) {
        m_listener->Work(std::chrono::milliseconds(milliseconds));
    }
}

} // namespace anyrpc
