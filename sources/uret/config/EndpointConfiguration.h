#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace qv::uret {
class HttpClient;
}

/// Where events are sent. The maker publishes the address in a small document, and the last one that was downloaded is
/// kept in the preferences.
namespace qv::uret::cfg {

struct TrackingServiceEndpointConfiguration
{
    std::string url;
    /// Tells the service which project an event belongs to. Neither downloaded nor stored with the rest.
    std::string token;
    std::uint32_t version = 0;
};

/// What holds until a configuration has been downloaded: the project's token, but no usable address.
[[nodiscard]] TrackingServiceEndpointConfiguration defaultConfiguration();

/// Makes every loaded configuration carry the test project's token. Call it while the worker is not running.
void useTestProject(bool use);

/// The configuration in effect.
[[nodiscard]] TrackingServiceEndpointConfiguration loadTrackingServiceEndpointConfiguration();
/// Lays the stored configuration over the given one. False when none is stored.
bool loadTrackingServiceEndpointConfiguration(TrackingServiceEndpointConfiguration& configuration);

/// Stores the candidate unless the stored configuration has a higher version.
void updateIfNewer(TrackingServiceEndpointConfiguration const& candidate);

/// Starts a download of the published configuration and offers it to `updateIfNewer`. Then `done` learns whether the
/// download succeeded, on any thread; after a cancelled download it is not called.
void updateFromInternet(HttpClient& httpClient, std::function<void(bool)> const& done);

/// The stored form, "<version> <url>".
namespace reg {

void operator<<(std::string& text, TrackingServiceEndpointConfiguration const& configuration);
void operator>>(std::string const& text, TrackingServiceEndpointConfiguration& configuration);

} // namespace reg

/// The published form, with the lines "TrackingServiceURL = <url>" and "Version = <version>".
namespace net {

/// A document with any fault in it changes nothing.
void operator>>(std::istream& document, TrackingServiceEndpointConfiguration& configuration);

} // namespace net
} // namespace qv::uret::cfg
