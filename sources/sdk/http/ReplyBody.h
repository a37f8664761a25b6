#pragma once

#include "libs/httpreply/ReplySink.h"
#include "sdk/http/Bytes.h"

#include <cpprest/http_msg.h>

#include <cstdint>
#include <memory>
#include <string>

namespace qv::cloud::sdk {

using httpreply::ReplySink;

inline constexpr auto jsonContentType = "application/json";

/// The body of a reply as it arrives: the sink that the request handed to the transport for it, which holds it under
/// its limit, and its end, which completes once it has all arrived or fails as the exchange did. Used like the sink.
struct IncomingBody
{
    std::shared_ptr<ReplySink> sink;
    pplx::task<void> ended;

    ReplySink* operator->() const { return sink.get(); }
    ReplySink& operator*() const { return *sink; }
};

/// Limits the body of a reply by what its head says, before any of the body is taken: an error reply to the limit of
/// error replies, and a body that declares more than its limit refused as too large. Called on the transport's thread
/// as the head arrives, since the steps that read the reply may come much later, when the transport would have taken
/// the body up to the endpoint's own limit meanwhile.
void limitByHead(web::http::http_response const& response, ReplySink& sink);

/// Yields the body of a reply with status 200. Any other fails with the error that its Protocol Buffers body holds.
/// A body over the sink's limit, or an error reply over the limit of error replies, fails as too large.
[[nodiscard]] pplx::task<Bytes> readBody(web::http::http_response const& response, IncomingBody const& body);

/// Like `readBody`, with the bytes as a text.
[[nodiscard]] pplx::task<std::string> readText(web::http::http_response const& response, IncomingBody const& body);

/// Like `readText`, for the endpoints whose error replies are JSON. The text itself is not checked.
[[nodiscard]] pplx::task<std::string> readJsonText(web::http::http_response const& response, IncomingBody const& body);

/// Completes when the whole body has arrived in the sink, at most its limit. A body that declares more fails at once;
/// `limitByHead` has refused it. The failure for the size is `Exception` `ResponseDeserialization`.
[[nodiscard]] pplx::task<void> receiveBody(web::http::http_response const& response, IncomingBody const& body);

/// The text that a body over `limit` fails with.
[[nodiscard]] std::string tooLargeMessage(std::uint64_t limit);

/// The text that a reply fails with whose status line and headers pass the transport's limit. The failure is
/// `Exception` `ResponseDeserialization`, as for a body that is too large.
[[nodiscard]] std::string headTooLargeMessage();

} // namespace qv::cloud::sdk
