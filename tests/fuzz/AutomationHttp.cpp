// The HTTP requests that reach the automation server, read from a real connection as the server reads them. Whatever
// a client sends, the connection ends once the client has, and everything it answered is a whole HTTP response.

#include "robot/anyrpc/HttpConnection.h"
#include "tests/fuzz/EchoMethods.h"
#include "tests/fuzz/Harness.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <memory>

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

namespace {

/// What the server sent back to a client that sent `request` and then stopped sending. Nothing here blocks, since the
/// fuzzer's timer interrupts the system calls that wait.
std::string exchange(std::string_view request)
{
    asio::io_context context;
    tcp::acceptor acceptor(context, {asio::ip::address_v4::loopback(), 0});
    tcp::socket client(context);
    std::string answer;

    acceptor.async_accept([](boost::system::error_code const& error, tcp::socket server) {
        FUZZ_CHECK(!error);
        std::make_shared<anyrpc::HttpConnection>(std::move(server), qv::fuzz::echoMethods())->ReadRequest();
    });
    client.async_connect(acceptor.local_endpoint(), [&](boost::system::error_code const& error) {
        FUZZ_CHECK(!error);
        asio::async_write(client, asio::buffer(request), [&](boost::system::error_code const&, std::size_t) {
            boost::system::error_code ignored;
            client.shutdown(tcp::socket::shutdown_send, ignored);
        });
        asio::async_read(client, asio::dynamic_buffer(answer), [](boost::system::error_code const&, std::size_t) {});
    });
    context.run();
    return answer;
}

void checkWholeResponses(std::string_view answer)
{
    while (!answer.empty()) {
        http::response_parser<http::string_body> parser;
        parser.eager(true);
        parser.body_limit(answer.size());
        boost::system::error_code error;
        answer.remove_prefix(parser.put(asio::buffer(answer), error));
        FUZZ_CHECK(!error && parser.is_done());
        auto const status = parser.get().result();
        FUZZ_CHECK(status == http::status::ok || status == http::status::method_not_allowed
                   || status == http::status::unsupported_media_type);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    checkWholeResponses(exchange(qv::fuzz::asText(data, size)));
    return 0;
}
