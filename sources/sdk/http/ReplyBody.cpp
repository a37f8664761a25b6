#include "sdk/http/ReplyBody.h"

#include "sdk/Exception.h"
#include "sdk/http/ErrorResponse.h"
#include "sdk/http/ReplyLimits.h"

#include "libs/httptransport/HeadCollector.h"

#include <cpprest/rawptrstream.h>
#include <fmt/format.h>

namespace qv::cloud::sdk {

namespace {

[[noreturn]] void throwTooLarge(std::uint64_t limit)
{
    throw Exception{Exception::Type::ResponseDeserialization, tooLargeMessage(limit)};
}

bool isSuccess(web::http::http_response const& response)
{
    return response.status_code() == web::http::status_codes::OK;
}

pplx::task<Bytes> receiveBytes(web::http::http_response const& response, IncomingBody const& sink)
{
    return receiveBody(response, sink).then([sink] { return sink->takeBytes(); });
}

/// Reads `body` as the HTTP layer would have read the reply's own body, with its check of the content type.
web::json::value parseJson(web::http::http_response const& response, Bytes const& body)
{
    web::http::http_response copy{response.status_code()};
    copy.headers() = response.headers();
    copy._get_impl()->set_instream(
        concurrency::streams::rawptr_stream<std::uint8_t>::open_istream(body.data(), body.size()));
    return copy._get_impl()->_extract_json();
}

} // namespace

std::string tooLargeMessage(std::uint64_t limit)
{
    return fmt::format("The reply of the cloud is larger than {} MiB, more than such a reply may hold",
                       limit / replyLimits::mebibyte);
}

std::string headTooLargeMessage()
{
    return httptransport::headTooLargeText("the cloud's reply") + ", more than a reply may hold";
}

void limitByHead(web::http::http_response const& response, ReplySink& sink)
{
    // An error reply is read under its own limit, whatever the endpoint allows for its result.
    if (!isSuccess(response)) {
        sink.limitTo(replyLimits::errorReply);
    }
    // Without a declared length this is 0, and the sink's limit holds as the body arrives.
    if (response.headers().content_length() > sink.limit()) {
        sink.refuseAsTooLarge();
    }
}

pplx::task<void> receiveBody(web::http::http_response const& response, IncomingBody const& sink)
{
    if (response.headers().content_length() > sink->limit()) {
        throwTooLarge(sink->limit());
    }
    return sink.ended.then([sink](pplx::task<void> const& arrival) {
        try {
            arrival.wait();
        } catch (...) {
            if (sink->overflowed()) {
                throwTooLarge(sink->limit());
            }
            throw;
        }
    });
}

pplx::task<Bytes> readBody(web::http::http_response const& response, IncomingBody const& sink)
{
    auto body = receiveBytes(response, sink);
    if (isSuccess(response)) {
        return body;
    }
    return body.then([](Bytes const& errorBody) -> Bytes { util::parseErrorResponse(errorBody); });
}

pplx::task<std::string> readText(web::http::http_response const& response, IncomingBody const& sink)
{
    return readBody(response, sink).then([](Bytes const& body) { return std::string{body.begin(), body.end()}; });
}

pplx::task<std::string> readJsonText(web::http::http_response const& response, IncomingBody const& sink)
{
    if (isSuccess(response)) {
        return readText(response, sink);
    }
    return receiveBytes(response, sink).then([response](Bytes const& body) -> std::string {
        util::parseErrorResponse(parseJson(response, body));
    });
}

} // namespace qv::cloud::sdk
