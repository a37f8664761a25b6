#include "dravosdk/messenger/Envelope.h"

#include "tests/dravosdk/DaemonSupport.h"

#include <boost/algorithm/hex.hpp>
#include <boost/algorithm/string/erase.hpp>

namespace dravo::test {
namespace {

// The client and the stand-in share the schema, so only bytes can show a wrong number in it.
TEST(Envelope, EncodesAsTheDaemonExpects)
{
    struct Case
    {
        char const* message;
        char const* bytes;
    };
    for (auto const& [message, bytes] : {
             Case{"header { version { major: 1 minor: 2 micro: 3 } task_id: 300 } daemon_ping_request {}",
                  "0A 0B 0A 06 08 01 10 02 18 03 10 AC 02 3A 00"},
             Case{"login_request { username: 'u' password: 'p' }", "2A 06 0A 01 75 12 01 70"},
             Case{"logout_request {}", "32 00"},
             Case{"sounds_api_ping_request {}", "42 00"},
             Case{"is_logged_in_request {}", "4A 00"},
             Case{"success_response {}", "1A 00"},
             Case{"status_response { status: true }", "52 02 08 01"},
             Case{"error_response { type: authentication_failed message: 'x' }", "12 05 08 02 12 01 78"},
             Case{"error_response { type: owned_products_scan_failed }", "12 02 08 12"},
             Case{"sound_search_request { sound_ids: [1, 300] }", "6A 05 4A 03 01 AC 02"},
             Case{"sync_events_response { modified_paths: ['', 'x'] }", "9A 01 05 12 00 12 01 78"},
             Case{"sync_events_request { upid: 'abc' num_sync_events: 300 remove_sync_events: true }",
                  "A2 01 0A 0A 03 61 62 63 10 AC 02 18 01"},
             Case{"auth0_login_request { auth_code: 'a' redirect_uri: 'r' code_verifier: 'v' }",
                  "B2 03 09 0A 01 61 12 01 72 1A 01 76"},
             Case{"known_products_request {}", "AA 04 00"},
             Case{"known_products_response { known_products { type: player is_owned: true target_size: 5 } }",
                  "B2 04 08 0A 06 10 02 60 01 68 05"},
             Case{"set_preferences_request { preferences { dataTrackingEnabled: true } }", "CA 04 04 0A 02 30 01"},
             Case{"daemon_status_event { type: heartbeat }", "92 04 02 08 03"},
             Case{"download_enqueued_event { upid: 'p' }", "FA 04 03 12 01 70"},
             Case{"download_progressed_event { deployment_id: 'd1' progress: 0.5 upid: 'p' }",
                  "CA 02 0C 0A 02 64 31 15 00 00 00 3F 1A 01 70"},
             Case{"pre_download_checks_failed_event { result: INSTALL_DIR_MISSING error_msg: 'x' upid: 'p' }",
                  "8A 03 08 10 07 1A 01 78 22 01 70"},
         }) {
        EXPECT_EQ(boost::algorithm::hex(envelope(message).SerializeAsString()),
                  boost::erase_all_copy(std::string(bytes), " "))
            << message;
    }
}

TEST(Envelope, CarriesOurVersionAndATaskIdThatWrapsAtSixteenBits)
{
    using qv::dravo::daemon::makeDravoMessage;

    while (qv::dravo::daemon::newTaskId() != 65534) {
    }
    EXPECT_EQ(makeDravoMessage().DebugString(),
              envelope("header { version { micro: 17 } task_id: 65535 }").DebugString());
    EXPECT_EQ(makeDravoMessage().header().task_id(), 0u);
    EXPECT_EQ(makeDravoMessage().header().task_id(), 1u);
}

} // namespace
} // namespace dravo::test
