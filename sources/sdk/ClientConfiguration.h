#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>

namespace qv::httptransport {
class Transport;
}

namespace qv::cloud::sdk {

inline constexpr char const* API_SCHEME = "https";
inline constexpr char const* API_HOST = "api.velmora.example";
inline constexpr std::int32_t API_PORT = 443;
inline constexpr char const* API_LANGUAGE = "en";
inline constexpr char const* API_REQUEST_VERSION = "v1";

/// Where the cloud API is and how requests are sent. Every call takes its own copy when it starts.
struct ClientConfiguration
{
    std::string scheme = API_SCHEME;
    std::string host = API_HOST;
    /// Left out of the URL unless positive.
    std::int32_t port = API_PORT;
    /// The first path segment of every endpoint.
    std::string requestVersion = API_REQUEST_VERSION;
    /// Sent as "Accept-Language".
    std::string language = API_LANGUAGE;
    /// The realtime notification endpoint, which the client carries but never calls.
    std::string notificationUrl;
    /// Sent as "User-Agent" unless empty.
    std::string userAgent;
    /// The URI of an HTTP proxy; empty for none, whatever the environment names.
    std::string proxy;
    /// How long a call may go without a byte moving either way.
    std::chrono::microseconds timeout = std::chrono::seconds{30};
    /// For the end of the program: cancels every call, also one that starts later. Unlike a call's own `cancel` it
    /// reaches a refresh of the session too, which loses the session.
    std::stop_token shutdown{};
    /// What every call goes through: the process's transport, which outlives the calls. A call without one fails.
    httptransport::Transport* transport = nullptr;
};

} // namespace qv::cloud::sdk
