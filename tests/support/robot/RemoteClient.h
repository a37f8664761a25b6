#pragma once

#include "robot/anyrpc/Value.h"
#include "robot/server.h"

#include <QTcpSocket>

#include <optional>
#include <ostream>
#include <string>

namespace anyrpc {

void PrintTo(Value const& value, std::ostream* stream);

} // namespace anyrpc

namespace qv::robot::test {

using anyrpc::Value;
using Array = Value::Array;

// The replies that a test expects.
Value passed(Value const& result = "");
Value failed(std::string const& message);
Value fault(int code, std::string const& message);

/// An HTTP request that posts `body` as XML.
std::string post(std::string const& body, std::string const& moreHeaders = {});
std::string methodCall(std::string const& method, Array const& parameters = {});

/// One connection to a started server of the same thread.
class RemoteClient
{
public:
    /// For a server that works from the event loop.
    explicit RemoteClient(int port);
    /// Lets the server work while it waits.
    explicit RemoteClient(server& remote);

    void send(std::string const& bytes);

    /// The next whole HTTP response; nothing when the server closes the connection instead.
    std::optional<std::string> receive();

    /// The value in the next response, or its fault's struct.
    Value receiveValue();

    Value call(std::string const& method, Array const& parameters = {});
    Value run(std::string const& keyword, Array const& arguments = {});

    /// From now on the server gets no more time.
    void stopServing() { m_server = nullptr; }

private:
    std::optional<std::string> takeResponse();

    server* m_server = nullptr;
    QTcpSocket m_socket;
    std::string m_received;
};

} // namespace qv::robot::test
