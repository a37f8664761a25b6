/*
 * Checks how the tracking endpoint is parsed, stored, loaded and downloaded. A document goes
 * through the stream operator, an offered endpoint through updateIfNewer into the "Own" domain,
 * and loading combines that stored value with tokens from the domains and with defaults. The
 * fixture gives each case a temporary root and a global locale that groups digits, so a number
 * formatted or parsed with the global locale by mistake shows up as a wrong version.
 */
#include "uret/config/EndpointConfiguration.h"
#include "libs/httptransport/Transport.h"

#include "platform/SystemLog.h"
#include "standins/tracking/TrackingService.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/uret/Preferences.h"
#include "uret/config/Configuration.h"
#include "uret/transfer/HttpClient.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <unistd.h>

#include <future>
#include <locale>

namespace qv::uret::cfg {
namespace {

/// A locale that reads and writes 1234 as "1.234".
struct GroupedDigits : std::numpunct<char>
{
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Leaves the token out, which has tests of its own. std::to_string adds no digit grouping, so the
// fixture's locale cannot disturb the expected text.
std::string summary(TrackingServiceEndpointConfiguration const& configuration)
{
    return std::to_string(configuration.version) + '|' + configuration.url;
}

struct EndpointConfiguration : testing::Test
{
    // The members are initialised before this body runs, so the configuration is set up with the
    // temporary root and the grouping locale already in place.
    EndpointConfiguration() { g_configuration.reset("Own"); }
    ~EndpointConfiguration() override
    {
        // This happens before the members are destroyed, while the temporary root still exists.
        g_configuration.reset();
        std::locale::global(m_locale);
    }

    // Turns the asynchronous update into a plain result by blocking until the callback fulfils the
    // promise. The promise is declared first, so it outlives the client whose callback refers to
    // it, and the transport outlives the client that points to it.
    static bool download()
    {
        std::promise<bool> done;
        httptransport::Transport transport;
        HttpClient client{&transport};
        updateFromInternet(client, [&](bool succeeded) { done.set_value(succeeded); });
        return done.get_future().get();
    }

private:
    test::TemporaryRoot m_root;
    // std::locale::global returns the locale it replaces, which the destructor sets again. The new
    // locale owns the facet and deletes it with its last copy.
    std::locale m_locale = std::locale::global(std::locale(std::locale::classic(), new GroupedDigits));
};

TEST_F(EndpointConfiguration, ADocumentIsTakenWholeOrNotAtAll)
{
    using net::operator>>;

    // Each document is read over the values "old" and 9. A setting that is absent keeps its old
    // value, but one bad line rejects the good ones too: a valid URL followed by "Version=1.234"
    // still gives "9|old". 4294967296 is 2^32, one more than 32 bits can hold.
    for (auto const& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {"# note\n\n TrackingServiceURL = http://a/?b=c # why\r\nVersion=1234\r\n", "1234|http://a/?b=c"},
             {"TrackingServiceURL=http://a", "9|http://a"},
             {"Version=3", "3|old"},
             {"TrackingServiceURL=http://a\nToken=x", "9|old"},
             {"[section]\nVersion=3", "9|old"},
             {"Version=3\nVersion=4", "9|old"},
             {"TrackingServiceURL=http://a\nVersion=1.234", "9|old"},
             {"TrackingServiceURL=http://a\nVersion=-1", "9|old"},
             {"TrackingServiceURL=http://a\nVersion=4294967296", "9|old"},
             {"<html>Sign in</html>", "9|old"},
         }) {
        TrackingServiceEndpointConfiguration configuration{"old", "", 9};
        std::istringstream document(text);
        document >> configuration;
        EXPECT_EQ(summary(configuration), expected) << text;
    }
}

TEST_F(EndpointConfiguration, WhatTheStoredValueLacksComesFromTheDefault)
{
    EXPECT_EQ(summary(loadTrackingServiceEndpointConfiguration()), "0|nothing");

    for (auto const& [stored, expected] : {std::pair{" 1234 http://a more", "1234|http://a"},
                                           std::pair{"12", "12|nothing"}, std::pair{"x http://a", "0|nothing"}}) {
        store("Own", "uret-configuration", stored);
        EXPECT_EQ(summary(loadTrackingServiceEndpointConfiguration()), expected) << stored;
    }
}

TEST_F(EndpointConfiguration, OnlyALowerVersionIsTurnedDown)
{
    // Returns the raw stored text, so the last offer also proves that 1234 is written without a
    // separator.
    auto const offer = [](std::uint32_t version, char const* url) {
        updateIfNewer({url, "token", version});
        return preferences("Own").get<std::string>("uret-configuration");
    };

    // The offers build on each other: 5 is compared with the stored 7, and the equal version 7
    // replaces the URL.
    EXPECT_EQ(offer(7, "first"), "7 first");
    EXPECT_EQ(offer(5, "older"), "7 first");
    EXPECT_EQ(offer(7, "equal"), "7 equal");
    EXPECT_EQ(offer(1234, "newer"), "1234 newer");
}

TEST_F(EndpointConfiguration, TheTokenIsASetting)
{
    EXPECT_EQ(loadTrackingServiceEndpointConfiguration().token, "a9c3e51d07f28b46c1e9a7d350f6b82e");

    store("Shared", "uret-project-token", "shared");
    EXPECT_EQ(loadTrackingServiceEndpointConfiguration().token, "shared");

    // An own token wins over the shared one, and a downloaded token does not replace it.
    store("Own", "uret-project-token", "own");
    updateIfNewer({"url", "downloaded", 1});
    EXPECT_EQ(loadTrackingServiceEndpointConfiguration().token, "own");
}

TEST_F(EndpointConfiguration, ComesFromNoDomainThatOthersCouldHaveWrittenAndChangesNone)
{
    constexpr uid_t anotherUser = 65534;
    store("Shared", "uret-project-token", "chosen by another");
    store("Own", "uret-configuration", "9 http://elsewhere");
    auto const shared = preferences("Shared").file();
    auto const own = preferences("Own").file();
    boost::filesystem::permissions(shared, boost::filesystem::perms(0666));
    // Giving a file to another user takes root rights; without them the test stops here. The
    // values are stored beforehand, while the file still belongs to the caller.
    ASSERT_EQ(::chown(own.c_str(), anotherUser, anotherUser), 0);
    auto const before = test::readFile(own);

    auto const configuration = loadTrackingServiceEndpointConfiguration();
    EXPECT_EQ(configuration.token, "a9c3e51d07f28b46c1e9a7d350f6b82e");
    EXPECT_NE(configuration.url, "http://elsewhere");
    // The update has to leave the foreign file byte for byte as it was, and the permissions of the
    // shared one must not be repaired either.
    updateIfNewer({"url", "downloaded", 1});
    EXPECT_EQ(test::readFile(own), before);
    EXPECT_EQ(boost::filesystem::status(shared).permissions(), boost::filesystem::perms(0666));

    auto const log = test::readFile(platform::systemLogFile());
    EXPECT_THAT(log, testing::HasSubstr("Ignored com.velmora.Shared: others than its owner may write to it"));
    EXPECT_THAT(log, testing::HasSubstr("Ignored com.velmora.Own: it belongs to another user"));
}

TEST_F(EndpointConfiguration, OnlyASuccessfulDownloadIsStored)
{
    standins::tracking::TrackingService service;
    // First the host itself is unusable, then the service answers with an error. Neither may leave
    // a stored value behind.
    store("Shared", "uret-configuration-host", "not a host");
    EXPECT_FALSE(download());

    service.pointApplicationHere();
    service.fail(500);
    EXPECT_FALSE(download());
    EXPECT_FALSE(preferences("Own").value("uret-configuration"));

    service.recover();
    EXPECT_TRUE(download());
    EXPECT_EQ(summary(loadTrackingServiceEndpointConfiguration()), "1|" + service.url());
}

} // namespace
} // namespace qv::uret::cfg
