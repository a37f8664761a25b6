// The document in which the tracking service publishes its address, and the form in which Portavo keeps it among the
// preferences. A document with a fault changes nothing; a published address that is one word survives being stored.

#include "tests/fuzz/Harness.h"
#include "uret/config/EndpointConfiguration.h"

#include <algorithm>
#include <cctype>
#include <sstream>

using namespace qv::uret::cfg;

namespace {

bool isOneWord(std::string const& text)
{
    return !text.empty() && std::ranges::none_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string const text(qv::fuzz::asText(data, size));

    TrackingServiceEndpointConfiguration published{"unchanged", "token", 7};
    {
        using net::operator>>;
        std::istringstream document(text);
        document >> published;
    }
    FUZZ_CHECK(published.token == "token");

    if (isOneWord(published.url)) {
        using reg::operator<<;
        using reg::operator>>;
        std::string stored;
        stored << published;
        TrackingServiceEndpointConfiguration restored;
        stored >> restored;
        FUZZ_CHECK(restored.url == published.url && restored.version == published.version);
    }

    using reg::operator>>;
    TrackingServiceEndpointConfiguration fromPreferences;
    text >> fromPreferences;
    return 0;
}
