#pragma once

#include "sdk/http/Bytes.h"

#include <cpprest/http_msg.h>

#include <string>

namespace qv::cloud::sdk {

inline constexpr auto jsonContentType = "application/json";

/// Yields the body of a reply with status 200. Any other fails with the error that its Protocol Buffers body holds.
[[nodiscard]] pplx::task<Bytes> readBody(web::http::http_response const& response);

/// Like `readBody`, with the bytes as a text.
[[nodiscard]] pplx::task<std::string> readText(web::http::http_response const& response);

/// Like `readText`, for the endpoints whose error replies are JSON. The text itself is not checked.
[[nodiscard]] pplx::task<std::string> readJsonText(web::http::http_response const& response);

} // namespace qv::cloud::sdk
