/*
 * Works out where events go by laying a stored address and version over the defaults and adding
 * the token from the settings. A download is parsed by `net::operator>>` and handed to
 * `updateIfNewer`, which writes it to the preferences, where the next load finds it. Only the
 * token override is kept in memory.
 */
#include "uret/config/EndpointConfiguration.h"

#include "uret/config/Configuration.h"
#include "uret/config/Registry.h"
#include "uret/config/Settings.h"
#include "uret/transfer/HttpClient.h"

#include <boost/program_options/options_description.hpp>
#include <boost/program_options/parsers.hpp>
#include <boost/program_options/variables_map.hpp>

#include <charconv>
#include <locale>
#include <sstream>

namespace qv::uret::cfg {
namespace {

namespace options = boost::program_options;

constexpr auto storedConfigurationKey = "uret-configuration";
constexpr auto unusableUrl = "nothing";
constexpr auto urlOption = "TrackingServiceURL";
constexpr auto versionOption = "Version";

// Read by each full load without a lock, which is why it may change only while the worker is
// stopped.
bool g_hasTokenOverride = false;

std::string read(settings::Setting const& setting)
{
    return g_configuration.setting(setting.key, setting.defaultValue);
}

/// Boost's own conversion follows the process's locale, and turns "-1" into a version that nothing could ever replace.
std::uint32_t parseVersion(std::string const& text)
{
    std::uint32_t version = 0;
    auto const* const end = text.data() + text.size();
    // `from_chars` stops at the first character that is no digit, so the end pointer must be
    // checked as well: "12" gives 12, while "12a" is refused. An empty text, a sign and
    // 4294967296, which is one too large, are refused too.
    if (auto const result = std::from_chars(text.data(), end, version); result.ec != std::errc{} || result.ptr != end) {
        throw options::invalid_option_value(text);
    }
    return version;
}

// Works on its own copy of the configuration, so an exception after the address has been taken
// leaves the caller's object as it was.
TrackingServiceEndpointConfiguration parseDocument(std::istream& document,
                                                   TrackingServiceEndpointConfiguration configuration)
{
    options::options_description declared;
    // Parsing throws on a name that is not declared here, so one further option in the published
    // document makes all of it be ignored. The version is declared as text to reach `parseVersion`
    // unconverted.
    declared.add_options()(urlOption, options::value<std::string>())(versionOption, options::value<std::string>());
    options::variables_map given;
    options::store(options::parse_config_file(document, declared), given);

    if (given.contains(urlOption)) {
        configuration.url = given[urlOption].as<std::string>();
    }
    if (given.contains(versionOption)) {
        configuration.version = parseVersion(given[versionOption].as<std::string>());
    }
    return configuration;
}

void updateFromDocument(std::string const& text)
{
    using net::operator>>;

    TrackingServiceEndpointConfiguration published;
    std::istringstream document(text);
    document >> published;
    updateIfNewer(published);
}

} // namespace

void reg::operator<<(std::string& text, TrackingServiceEndpointConfiguration const& configuration)
{
    text += std::to_string(configuration.version) + ' ' + configuration.url;
}

void reg::operator>>(std::string const& text, TrackingServiceEndpointConfiguration& configuration)
{
    std::istringstream stream(text);
    // A new stream takes on the global locale, but the stored number was written by
    // `std::to_string` as plain digits.
    stream.imbue(std::locale::classic());
    if (stream >> configuration.version) {
        // With only a version in the text, as in "0 ", the extraction fails before it touches the
        // string, and the caller's address remains.
        stream >> configuration.url;
    } else {
        // A number too large for the type leaves 4294967295 behind after the failed extraction,
        // which would outrank nearly every published version. With 0, any candidate can replace
        // it.
        configuration.version = 0;
    }
}

void net::operator>>(std::istream& document, TrackingServiceEndpointConfiguration& configuration)
{
    try {
        configuration = parseDocument(document, configuration);
    } catch (options::error const&) {
        // Often not the maker's document at all, but the sign-in page of a public network.
    }
}

TrackingServiceEndpointConfiguration defaultConfiguration()
{
    return {unusableUrl, read(settings::projectToken), 0};
}

void useTestProject(bool use)
{
    g_hasTokenOverride = use;
}

TrackingServiceEndpointConfiguration loadTrackingServiceEndpointConfiguration()
{
    auto configuration = defaultConfiguration();
    loadTrackingServiceEndpointConfiguration(configuration);
    // Has to follow the load, which sets the normal project's token whenever a stored
    // configuration exists.
    if (g_hasTokenOverride) {
        configuration.token = read(settings::testProjectToken);
    }
    return configuration;
}

bool loadTrackingServiceEndpointConfiguration(TrackingServiceEndpointConfiguration& configuration)
{
    using reg::operator>>;

    // Looks in the own domain only, unlike the settings. When nothing can be read, the given
    // configuration stays untouched, token included.
    auto const text = uret::reg::getRegistryString(g_configuration.name(), storedConfigurationKey);
    if (!text) {
        return false;
    }
    *text >> configuration;
    configuration.token = read(settings::projectToken);
    return true;
}

void updateIfNewer(TrackingServiceEndpointConfiguration const& candidate)
{
    using reg::operator<<;

    TrackingServiceEndpointConfiguration stored;
    // An equal version is stored again, so a corrected address needs no higher number: with 5
    // stored, a candidate with 5 replaces it and one with 4 is dropped. When nothing is stored,
    // any candidate is taken.
    if (loadTrackingServiceEndpointConfiguration(stored) && stored.version > candidate.version) {
        return;
    }
    std::string text;
    text << candidate;
    uret::reg::setRegistryString(g_configuration.name(), storedConfigurationKey, text);
}

void updateFromInternet(HttpClient& httpClient, std::function<void(bool)> const& done)
{
    auto const url = "http://" + read(settings::configurationHost) + "/tracking.cfg";
    try {
        // `done` is captured by copy, because the download may end after the caller's function
        // object is gone.
        httpClient.get(url, [done](bool delivered, std::string const& document) {
            if (delivered) {
                updateFromDocument(document);
            }
            // Comes after the update, so that `done` can already load the new configuration. It
            // reports the delivery alone: a document that was delivered but could not be parsed
            // still gives true.
            done(delivered);
        });
    } catch (std::exception const&) {
        // The host comes from a setting, and may make no address.
        done(false);
    }
}

} // namespace qv::uret::cfg
