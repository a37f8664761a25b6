#pragma once

#include <boost/filesystem/path.hpp>

#include <map>
#include <string>

namespace standins::cloud {

namespace status {
inline constexpr int ok = 200;
inline constexpr int partialContent = 206;
inline constexpr int notModified = 304;
inline constexpr int badRequest = 400;
inline constexpr int unauthorized = 401;
inline constexpr int forbidden = 403;
inline constexpr int notFound = 404;
inline constexpr int notAcceptable = 406;
inline constexpr int rangeNotSatisfiable = 416;
inline constexpr int internalError = 500;
} // namespace status

namespace mediaType {
inline constexpr auto protobuf = "application/x-protobuf";
inline constexpr auto json = "application/json";
inline constexpr auto metalink = "application/metalink4+xml";
inline constexpr auto binary = "application/octet-stream";
} // namespace mediaType

/// What a request is answered with.
struct Reply
{
    int status = status::ok;
    std::string contentType{};
    std::map<std::string, std::string> headers{};
    std::string body{};
    /// Streamed in place of `body`, whole or the range that was asked for.
    boost::filesystem::path file{};
};

} // namespace standins::cloud
