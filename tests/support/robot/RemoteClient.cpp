/*
 * Plays the remote side of an XML-RPC connection over a real local socket. A call is rendered as
 * XML, wrapped in an HTTP request and sent; the reply is gathered in a buffer, cut out by its
 * stated length and parsed back into a value. When the client is given a server object, it also
 * drives that server from its own waiting loop, so both ends can share one thread. Failures are
 * recorded as test failures and do not throw.
 */
#include "tests/support/robot/RemoteClient.h"

#include "robot/anyrpc/XmlCodec.h"
#include "tests/support/qt/Events.h"

#include <QHostAddress>
#include <QNetworkProxy>

#include <gtest/gtest.h>
#include <pugixml.hpp>

// Serves requests as well as failure messages, since methodCall() builds its parameters with it.
// Its output therefore has to remain plain XML without added line breaks.
void anyrpc::PrintTo(Value const& value, std::ostream* stream)
{
    pugi::xml_document document;
    xml::AppendValue(document, value);
    document.first_child().print(*stream, "", pugi::format_raw);
}

namespace qv::robot::test {
namespace {

using namespace std::chrono_literals;

// Used both to write requests and to take replies apart, so a reply has to spell the header
// exactly like this.
constexpr std::string_view endOfHeaders = "\r\n\r\n";
constexpr std::string_view contentLength = "Content-Length: ";

} // namespace

Value passed(Value const& result)
{
    return Value::Struct{{"status", "PASS"}, {"return", result}};
}

Value failed(std::string const& message)
{
    return Value::Struct{{"status", "FAIL"}, {"error", message}, {"return", ""}};
}

Value fault(int code, std::string const& message)
{
    return Value::Struct{{"faultCode", code}, {"faultString", message}};
}

// Each line in moreHeaders has to end with "\r\n", because the length header follows it directly.
std::string post(std::string const& body, std::string const& moreHeaders)
{
    return "POST /any/path HTTP/1.1\r\nContent-Type: text/xml\r\n" + moreHeaders + std::string(contentLength)
           + std::to_string(body.size()) + std::string(endOfHeaders) + body;
}

std::string methodCall(std::string const& method, Array const& parameters)
{
    std::string text = "<methodCall><methodName>" + method + "</methodName><params>";
    for (auto const& parameter : parameters) {
        text += "<param>" + testing::PrintToString(parameter) + "</param>";
    }
    return text + "</params></methodCall>";
}

RemoteClient::RemoteClient(int port)
{
    m_socket.setProxy(QNetworkProxy::NoProxy);
    m_socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    // Records a failure but lets the constructor finish, so a test goes on with an unconnected
    // socket.
    EXPECT_TRUE(m_socket.waitForConnected());
}

RemoteClient::RemoteClient(server& remote)
    : RemoteClient(remote.port())
{
    // Connecting works before the server has had a turn, as the system completes connections to a
    // listening socket by itself. The server then gets its first turn here.
    m_server = &remote;
    remote.process(1ms);
}

void RemoteClient::send(std::string const& bytes)
{
    m_socket.write(QByteArray::fromStdString(bytes));
    m_socket.flush();
}

std::optional<std::string> RemoteClient::receive()
{
    std::optional<std::string> response;
    EXPECT_TRUE(qv::test::processEventsUntil([&] {
        // Reads before the state is checked below, so a reply that arrives just before the
        // connection closes is still returned.
        m_received += m_socket.bytesAvailable() > 0 ? m_socket.readAll().toStdString() : "";
        response = takeResponse();
        if (!response && m_server != nullptr) {
            m_server->process(1ms);
        }
        return response || m_socket.state() == QAbstractSocket::UnconnectedState;
    }));
    return response;
}

Value RemoteClient::receiveValue()
{
    // The substitute text fails the check for status 200, so a closed connection or a timeout is
    // reported in the same way as an HTTP error.
    auto const response = receive().value_or("closed");
    if (!response.starts_with("HTTP/1.1 200")) {
        ADD_FAILURE() << response;
        return {};
    }
    pugi::xml_document document;
    // Without parse_ws_pcdata, pugixml would drop a string that consists of spaces alone.
    EXPECT_TRUE(document.load_string(response.c_str() + response.find(endOfHeaders) + endOfHeaders.size(),
                                     pugi::parse_default | pugi::parse_ws_pcdata));
    return anyrpc::xml::ReadValue(
        document.select_node("/methodResponse/params/param/value | /methodResponse/fault/value").node());
}

Value RemoteClient::call(std::string const& method, Array const& parameters)
{
    send(post(methodCall(method, parameters)));
    return receiveValue();
}

Value RemoteClient::run(std::string const& keyword, Array const& arguments)
{
    // Sends two parameters: the keyword's name and one array that holds all its arguments, even
    // when there are none.
    return call("run_keyword", {keyword, arguments});
}

std::optional<std::string> RemoteClient::takeResponse()
{
    auto const headersEnd = m_received.find(endOfHeaders);
    if (headersEnd == std::string::npos) {
        return std::nullopt;
    }
    // stoul stops at the first character that is not a digit, so the rest of the reply does no
    // harm.
    auto const bodySize = std::stoul(m_received.substr(m_received.find(contentLength) + contentLength.size()));
    // With the blank line found at 60 and a body of 20 bytes, the reply takes 60 + 4 + 20 = 84
    // bytes. If 100 have come, the other 16 stay in the buffer for the next call.
    auto const size = headersEnd + endOfHeaders.size() + bodySize;
    if (m_received.size() < size) {
        return std::nullopt;
    }
    auto response = m_received.substr(0, size);
    m_received.erase(0, size);
    return response;
}

} // namespace qv::robot::test
