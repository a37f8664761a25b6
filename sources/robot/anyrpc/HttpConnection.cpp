#include "robot/anyrpc/HttpConnection.h"

#include "robot/anyrpc/XmlCodec.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace anyrpc {
namespace {

namespace http = boost::beast::http;

constexpr char contentType[] = "text/xml";
constexpr std::size_t maxRequestSize = 1024 * 1024;

std::string execute(MethodManager const& methods, std::string_view request)
{
    try {
        auto call = xml::ReadCall(request);
        return xml::WriteResponse(methods.Execute(call.methodName, std::move(call.parameters)));
    } catch (AnyRpcException const& fault) {
        return xml::WriteFault(fault);
    }
}

} // namespace

HttpConnection::HttpConnection(boost::asio::ip::tcp::socket socket, MethodManager const& methods)
    : m_socket(std::move(socket))
    , m_methods(methods)
    , m_buffer(maxRequestSize)
{
}

void HttpConnection::ReadRequest()
{
    m_parser.emplace().body_limit(maxRequestSize);
    http::async_read(m_socket, m_buffer, *m_parser, [self = shared_from_this()](auto const& error, std::size_t) {
        if (!error) {
            self->m_lastUse = std::chrono::steady_clock::now();
            self->Answer(self->m_parser->get());
            self->WriteResponse();
        }
    });
}

void HttpConnection::Close()
{
    boost::system::error_code ignored;
    m_socket.close(ignored);
}

void HttpConnection::Answer(http::request<Body> const& request)
{
    m_response = {http::status::ok, request.version()};
    if (request.method() != http::verb::post) {
        m_response.result(http::status::method_not_allowed);
        m_response.set(http::field::allow, "POST");
    } else if (!boost::istarts_with(request[http::field::content_type], contentType, std::locale::classic())) {
        m_response.result(http::status::unsupported_media_type);
    } else {
        m_response.set(http::field::content_type, contentType);
        m_response.body() = execute(m_methods, request.body());
    }
    m_response.keep_alive(request.keep_alive());
    m_response.prepare_payload();
}

void HttpConnection::WriteResponse()
{
    // Asio sends what the socket takes before this call returns. So the reply to a method that ends the program is out
    // even when the server is never given time again.
    http::async_write(m_socket, m_response, [self = shared_from_this()](auto const& error, std::size_t) {
        if (!error && self->m_response.keep_alive()) {
            self->ReadRequest();
        }
    });
}

} // namespace anyrpc
