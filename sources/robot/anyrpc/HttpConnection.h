#pragma once

#include "robot/anyrpc/MethodManager.h"

// Asio uses std::exchange without including its header.
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <memory>
#include <optional>

namespace anyrpc {

/// Answers the requests of one client, one after another. Its pending read or write is all that keeps it alive, so it
/// ends, closing the socket, with the first error. Internal to `XmlHttpServer`, on whose thread it runs.
class HttpConnection final : public std::enable_shared_from_this<HttpConnection>
{
public:
    HttpConnection(boost::asio::ip::tcp::socket socket, MethodManager const& methods);

    void ReadRequest();
    void Close();

    /// When it was accepted or last received a whole request.
    [[nodiscard]] std::chrono::steady_clock::time_point GetLastUse() const { return m_lastUse; }

private:
    using Body = boost::beast::http::string_body;

    void Answer(boost::beast::http::request<Body> const& request);
    void WriteResponse();

    boost::asio::ip::tcp::socket m_socket;
    MethodManager const& m_methods;
    boost::beast::flat_buffer m_buffer;
    std::optional<boost::beast::http::request_parser<Body>> m_parser;
    boost::beast::http::response<Body> m_response;
    std::chrono::steady_clock::time_point m_lastUse = std::chrono::steady_clock::now();
};

} // namespace anyrpc
