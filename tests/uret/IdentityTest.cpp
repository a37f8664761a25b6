/*
 * Checks where the tracking identifier comes from and that it stays stable. A stored user name is
 * hashed after lowering its ASCII letters; without one, an identifier kept on the machine is used,
 * and a random one if nothing can be stored. Each test has its own temporary root, so stored names
 * do not leak into the next.
 */
#include "uret/Identity.h"

#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/uret/Preferences.h"
#include "uret/config/Configuration.h"

#include <gmock/gmock.h>

namespace qv::uret::ident {
namespace {

/// From sha256sum, for the salt and "jÜrgen@velmora.example".
constexpr auto knownId = "UID19779f2a4cb1e931948221df50b5744dbdde09a520a8b35e7500d95207f8f9b4";

TEST(TrackingIdentity, ComesFromTheLastUserNameWithAsciiLettersLowered)
{
    test::TemporaryRoot root;
    // The capital Ü stays as it is, because only ASCII letters are lowered.
    store("Mosswick", "Username", "JÜRGEN@Velmora.example");
    EXPECT_EQ(generateTrackingUserId().distinctId, knownId);
    EXPECT_EQ(generateTrackingUserId().source, "user");

    store("Mosswick", "Username", "someone else");
    // The last logged-in name has to win over the plain user name stored just before.
    store("Portavo", "LastLoggedInUsername", "jÜrgen@velmora.example");
    EXPECT_EQ(generateTrackingUserId().distinctId, knownId);
}

TEST(TrackingIdentity, WithoutANameTheMachineKeepsOneIdentifier)
{
    test::TemporaryRoot root;
    auto const first = generateTrackingUserId();

    EXPECT_EQ(first.source, "machine");
    EXPECT_EQ(generateTrackingUserId().distinctId, first.distinctId);
}

TEST(TrackingIdentity, AnApplicationsOwnIdentifierBecomesTheSharedOne)
{
    test::TemporaryRoot root;
    store("Own", "uret-distinct-id", "jÜrgen@velmora.example");
    cfg::g_configuration.reset("Own");

    EXPECT_EQ(generateTrackingUserId().distinctId, knownId);
    // The shared domain receives the raw value, not its hash.
    EXPECT_EQ(preferences("Shared").get<std::string>("uret-distinct-id"), "jÜrgen@velmora.example");
    cfg::g_configuration.reset();
}

TEST(TrackingIdentity, IsRandomWhenNothingCanBeStored)
{
    test::TemporaryRoot root;
    // A plain file in place of the folder makes writing the shared domain fail, so a second call
    // finds no earlier identifier.
    test::writeFile(preferences("Shared").file().parent_path(), "a file where the folder should be");
    auto const first = generateTrackingUserId();

    EXPECT_EQ(first.source, "random");
    EXPECT_NE(generateTrackingUserId().distinctId, first.distinctId);
}

} // namespace
} // namespace qv::uret::ident
