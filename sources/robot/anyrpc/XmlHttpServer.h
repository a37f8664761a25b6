#pragma once

#include "robot/anyrpc/MethodManager.h"

#include <memory>

namespace anyrpc {

/// Serves XML-RPC calls that are posted as "text/xml" to any path, on several kept-alive connections at once. It has no
/// thread: it serves only inside `Work`, on the calling one. A malformed or oversized HTTP request closes its
/// connection.
class XmlHttpServer final
{
public:
    XmlHttpServer();
    XmlHttpServer(XmlHttpServer const&) = delete;
    XmlHttpServer& operator=(XmlHttpServer const&) = delete;
    ~XmlHttpServer();

    [[nodiscard]] MethodManager& GetMethodManager() { return m_methods; }

    /// Listens on every IPv4 address; port 0 takes any free one. A failure changes nothing.
    [[nodiscard]] bool BindAndListen(int port, int backlog);

    /// 0 while it is not listening.
    [[nodiscard]] int GetPort() const;

    /// Serves, and sleeps in between, until that much time has passed. Returns at once when it is not listening.
    void Work(int milliseconds);

private:
    class Listener;

    MethodManager m_methods;
    std::unique_ptr<Listener> m_listener;
};

} // namespace anyrpc
