/*
 * Checks the translation between the client's types and the daemon's messages, one operation at a
 * time. The fixture holds the daemon's own answers back, compares the request that arrived with
 * the expected envelope, and sends a reply written in text format. The task's future then yields
 * the converted value or throws. A running index pairs each reply with its request, so the
 * requests of a test have to be answered one by one in the order they were sent. The later tests
 * feed in unknown values and broken replies to see which request fails and with what text.
 */
#include "dravosdk/Application.h"

#include "tests/dravosdk/DaemonSupport.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <boost/filesystem/operations.hpp>

namespace dravo::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto success = "success_response {}";

// NotLoggedInException derives from Exception, so a matcher for the base accepts both; the cast
// tells them apart.
bool isNotLoggedIn(Exception const& failure)
{
    return dynamic_cast<NotLoggedInException const*>(&failure) != nullptr;
}

/// Runs the facade against a daemon whose every answer the test gives.
class Operations : public testing::Test
{
protected:
    // Set before the first request, or the daemon could answer by itself.
    Operations() { daemon.hold(); }

    /// Checks that the task sent `request`, answers with `reply`, and returns what the task then yields or throws.
    template <typename T>
    T exchange(Task<T> const& task, std::string const& request, std::string const& reply)
    {
        // Every request carries the protocol version and the id of its task, so both belong to the
        // expected envelope.
        auto const header = "header { version { micro: 17 } task_id: " + std::to_string(task.taskId) + " } ";
        // Comparing the printed forms covers all fields and shows a readable difference on
        // failure. The index stays put here, since answering moves it on.
        EXPECT_EQ(awaitRequest(daemon, m_answered).DebugString(), envelope(header + request).DebugString());
        return answer(task, reply);
    }

    template <typename T>
    T answer(Task<T> const& task, std::string const& reply)
    {
        // Takes text that forms a valid envelope; raw bytes go to the next method directly.
        return answerWithBytes(task, envelope(reply).SerializeAsString());
    }

    template <typename T>
    T answerWithBytes(Task<T> const& task, std::string const& reply)
    {
        // The request has to be there before it can be answered by its index.
        awaitRequest(daemon, m_answered);
        // The empty frame is the delimiter that a ZeroMQ request socket expects ahead of the
        // content. The index advances only after it has been used, so the first request is
        // answered as 0 and the next as 1.
        daemon.answerWithFrames(m_answered++, {"", reply});
        // Blocks until the client has read the reply. For a task without a value this returns
        // nothing but still throws the failure.
        return task.future.get();
    }

    qv::test::TemporaryRoot root;
    Daemon daemon;
    Application client{false};

private:
    // Counts the answers given so far, which is also the index of the next request to answer.
    std::size_t m_answered = 0;
};

TEST_F(Operations, SessionAndStatus)
{
    exchange(client.login({"ada", "secret"}), "login_request { username: 'ada' password: 'secret' }", success);
    exchange(client.logout(), "logout_request {}", success);
    EXPECT_TRUE(exchange(client.isConnectedToDaemon(), "daemon_ping_request {}", success));
    EXPECT_TRUE(exchange(client.isLoggedIn(), "is_logged_in_request {}", "status_response { status: true }"));
    // A status left out of the reply reads as false, the protocol's default.
    EXPECT_FALSE(exchange(client.isConnectedToSoundsApi(), "sounds_api_ping_request {}", "status_response {}"));
}

TEST_F(Operations, Account)
{
    EXPECT_EQ(exchange(client.deviceCodeLogin("Portavo"), "device_code_login_request { client_name: 'Portavo' }",
                       R"(device_code_login_response { user_code: 'code' verification_uri: 'page'
                          verification_uri_complete: 'page?code' poll_interval: 5 http_status: 200 status_message: 'OK' })"),
              (DeviceCodeLoginResponse{"code", "page", "page?code", 5, 200, "OK"}));
    // An HTTP status of 403 is handed to the caller as data and does not throw.
    EXPECT_EQ(exchange(client.checkForAccess(), "check_for_access_request {}",
                       "check_for_access_response { http_status: 403 status_message: 'Forbidden' }"),
              (CheckForAccessResponse{403, "Forbidden"}));
    EXPECT_EQ(exchange(client.userInfo(), "user_info_request {}",
                       R"(user_info_response { userid: '7' firstname: 'Ada' lastname: 'Lind' country: 'SE'
                          language: 'sv' username: 'ada' is_valid: true })"),
              (UserInfo{"7", "Ada", "Lind", "SE", "sv", "ada", true}));

    // Logging in and fetching the tokens share one kind of reply.
    auto const tokens = "auth0_access_token_response { access_token: 'access' id_token: 'id' }";
    EXPECT_EQ(exchange(client.auth0Login("A", "B", "C"),
                       "auth0_login_request { auth_code: 'A' code_verifier: 'B' redirect_uri: 'C' }", tokens),
              (Auth0AccessTokenResponse{"access", "id"}));
    EXPECT_EQ(exchange(client.auth0getTokens(), "auth0_access_token_request {}", tokens),
              (Auth0AccessTokenResponse{"access", "id"}));
    exchange(client.auth0Logout(), "auth0_logout_request {}", success);
}

TEST_F(Operations, ConnectionStatusIsUnknownUnlessNamed)
{
    using enum ApiConnectionStatus;
    // The status is sent as a number so that values without a name can be tried. Both 7 and -1
    // become UNKNOWN, where an unknown value in a product list throws.
    for (auto const& [sent, expected] :
         {std::pair{0, CONNECTED}, {1, API_UNREACHABLE}, {2, NO_INTERNET}, {7, UNKNOWN}, {-1, UNKNOWN}}) {
        EXPECT_EQ(exchange(client.apiConnectionStatus(), "api_connection_status_request {}",
                           "api_connection_status_response { status: " + std::to_string(sent) + " }"),
                  expected)
            << sent;
    }
}

TEST_F(Operations, PreferencesAreThoseThatTheDaemonReports)
{
    Preferences const record{"/d", "/c", "/i", "/32", "/64", true};
    // One text serves as the reply to reading and as the request for writing, so both directions
    // must agree on every field.
    std::string const message = R"({ preferences { downloadLocation: '/d' contentLocation: '/c' installLocation: '/i'
                                     vst32Location: '/32' vst64Location: '/64' dataTrackingEnabled: true } })";

    EXPECT_EQ(exchange(client.getPreferences(), "get_preferences_request {}", "get_preferences_response " + message),
              record);
    // The result comes from the reply and not from what was sent. An empty reply therefore yields
    // default preferences, although a full record went out.
    EXPECT_EQ(
        exchange(client.setPreferences(record), "set_preferences_request " + message, "set_preferences_response {}"),
        Preferences());
}

TEST_F(Operations, LoginUiStartsTheDaemonsCommand)
{
    // The space in the name shows that the command is taken as one path.
    auto const program = qv::test::writeFile(root / "log in", "#!/bin/sh\n: >\"$0.ran\"\n");
    permissions(program, boost::filesystem::owner_all);

    exchange(client.startLoginUI(), "get_login_ui_command_request {}",
             "get_login_ui_command_response { command: '" + program.string() + "' }");

    // The program runs on its own, so the mark it leaves may appear after the request has
    // finished.
    EXPECT_TRUE(qv::test::waitUntil([&] { return exists(root / "log in.ran"); }));
    // The request itself succeeds here. An empty command is what fails, with a text from the
    // launching step.
    EXPECT_THAT([&] { answer(client.startLoginUI(), "get_login_ui_command_response {}"); },
                Fails<Exception>("Failed to launch application: no binary"));
}

TEST_F(Operations, SoundLibrary)
{
    using Search = SoundSearchRequest;
    // The ids 7, 3, 7 go out with their order and repetition intact, and the limit of -1 is passed
    // on unchanged. The total of 99 is the daemon's figure and is not derived from the single
    // sound in the reply.
    auto const found =
        exchange(client.soundSearch(
                     {"kick", "Am", Search::MyLibrary::not_downloaded, Search::Type::loop, 90, 120, 2, -1, {7, 3, 7}}),
                 R"(sound_search_request { keyword: 'kick' key: 'Am' my_library: not_downloaded type: loop
                    bpm_min: 90 bpm_max: 120 page: 2 limit: -1 sound_ids: [7, 3, 7] })",
                 R"(sound_search_response { total_results: 99
                    sounds { id: 7 name: 'Kick' duration: '1s' bpm: '95' extension: 'wav' signature: '4/4' type: 'loop'
                             instrumentChain: ['Drums', 'Kick'] styles: 'Dub' release_id: 42 }
                    releases { id: 42 name: 'A' } releases { id: 42 name: 'B' publisher: 'Velmora' } })");
    EXPECT_THAT(found.sounds,
                ElementsAre(Sound{7, "Kick", "1s", "95", "wav", "4/4", "loop", 42, {"Drums", "Kick"}, {"Dub"}}));
    // Releases are keyed by id. Two arrive with id 42, and the later one, 'B', replaces 'A'.
    EXPECT_THAT(found.releases, ElementsAre(testing::Pair(42, Release{42, "B", "Velmora"})));
    EXPECT_EQ(found.totalResults, 99u);

    EXPECT_EQ(exchange(client.soundsDownloadPath(), "get_download_path_request {}",
                       "get_download_path_response { download_path: '/sounds' }"),
              "/sounds");
    EXPECT_EQ(exchange(client.soundDownloadUrl(7), "sound_download_url_request { id: 7 }",
                       "sound_download_url_response { url: 'address' }"),
              "address");
}

TEST_F(Operations, AnInvalidSearchThrowsAtOnceAndUsesUpItsTaskId)
{
    // Gives the task id from which the later ones are counted.
    auto const before = client.logout();
    answer(before, success);

    SoundSearchRequest search;
    search.myLibrary = SoundSearchRequest::MyLibrary{4};
    // The future is not touched, so the exception has to come from the call itself. The value 4 is
    // outside the known ones and cannot be put into a message.
    EXPECT_THAT([&] { client.soundSearch(search); }, Fails<Exception>("toProto: DRAVO type 'MyLibrary' unknown"));
    search.type = SoundSearchRequest::Type{3};
    // The library value is still invalid as well, so the message shows that the type is converted
    // first.
    EXPECT_THAT([&] { client.soundSearch(search); }, Fails<Exception>("toProto: DRAVO type 'Type' unknown"));

    auto const after = client.logout();
    // This request is the next one that the daemon sees, so the failed searches sent nothing.
    exchange(after, "logout_request {}", success);
    // The two failed searches took an id each. If the first logout had id 1, the searches used 2
    // and 3, and this one has 4.
    EXPECT_EQ(after.taskId, before.taskId + 3);
}

TEST_F(Operations, Sync)
{
    using enum SyncApplicationRequest::ResendSyncEvents;

    EXPECT_EQ(exchange(client.downloadProductInfoXml(), "download_product_info_xml_request {}",
                       "download_product_info_xml_response { path: '/info.xml' }"),
              "/info.xml");
    // The product id in the reply is not compared with the one requested. The paths keep the
    // daemon's order, and 'b' stays in twice.
    EXPECT_THAT(exchange(client.retrieveSyncEvents({"p", 300, true}),
                         "sync_events_request { upid: 'p' num_sync_events: 300 remove_sync_events: true }",
                         "sync_events_response { upid: 'other' modified_paths: ['b', 'a', 'b'] }"),
                ElementsAre("b", "a", "b"));
    EXPECT_EQ(exchange(client.registerSyncApplication({"p", "/app", resend}),
                       "sync_application_request { upid: 'p' executable_path: '/app' resend_sync_events: true }",
                       "sync_application_response { download_path: '/synced' }"),
              "/synced");
    // Empty texts and a false flag are the defaults and are not written, so the expected request
    // has no fields.
    exchange(client.registerSyncApplication({"", "", doNotResend}), "sync_application_request {}",
             "sync_application_response {}");
}

TEST_F(Operations, ProductLists)
{
    std::string const offer =
        "{ upid: 'p' type: update title: 'T' version { major: 1 minor: 2 micro: 3 } size: 9 category: OTHER }";
    ProductInfo const record{"p", ProductInfo::ProductType::update,   "T", {1, 2, 3},
                             9,   ProductInfo::ProductCategory::OTHER};

    // The empty entry is kept and converts to a default product instead of being skipped.
    EXPECT_THAT(exchange(client.getDeployableProducts(), "deployable_products_request {}",
                         "deployable_products_response { deployable_products: [" + offer + ", {}] }"),
                ElementsAre(record, ProductInfo()));
    EXPECT_THAT(exchange(client.getAvailableUpdates(), "available_updates_request {}",
                         "available_updates_response { updates " + offer + " }"),
                ElementsAre(record));
    // A reply without entries is an empty list and not a failure.
    EXPECT_THAT(exchange(client.getSystemUpdates(), "system_updates_request {}", "system_updates_response {}"),
                IsEmpty());
    EXPECT_THAT(exchange(client.getOwnedProducts(), "owned_products_request {}",
                         "owned_products_response { owned_products: [{ upid: 'b' }, { upid: 'a' }] }"),
                ElementsAre(OwnedProduct{"b"}, OwnedProduct{"a"}));

    KnownProduct const installed{"p",
                                 KnownProduct::ProductType::player,
                                 "T",
                                 {1, 2, 3},
                                 {4, 0, 0},
                                 10,
                                 true,
                                 false,
                                 KnownProduct::Deployable::space,
                                 KnownProduct::LocationState::not_found,
                                 true,
                                 20};
    KnownProduct updateable;
    // The first record has installed set and updateable clear, and this one has them the other way
    // round, so a mix-up of the two flags would show.
    updateable.updateable = updateable.isOwned = true;
    EXPECT_THAT(exchange(client.getProductList(), "known_products_request {}", R"(known_products_response {
                    known_products { upid: 'p' type: player title: 'T' installed_version { major: 1 minor: 2 micro: 3 }
                                     target_version { major: 4 } installed_size: 10 installed: true deployable: space
                                     location_state: not_found is_owned: true target_size: 20 }
                    known_products { updateable: true is_owned: true } })"),
                ElementsAre(installed, updateable));
}

TEST_F(Operations, OneUnknownValueFailsTheWholeList)
{
    using Case = std::pair<std::string, char const*>;
    // The first case has two unknown values and reports the type, so the type is converted before
    // the category. The empty entry in front is valid and is given up with the rest.
    for (auto const& [fields, text] : {
             Case{"type: 3 category: 4", "toDravo: proto product type unknown"},
             Case{"category: 4", "toDravo:: proto Product Category unknown"},
             Case{"category: -1", "toDravo:: proto Product Category unknown"},
         }) {
        auto const reply = "available_updates_response { updates: [{}, {" + fields + "}] }";
        EXPECT_THAT([&] { answer(client.getAvailableUpdates(), reply); }, Fails<Exception>(text)) << fields;
    }
    // Type 1 has no counterpart for known products. Where deployable and location state are both
    // unknown, deployable is reported.
    for (auto const& [fields, text] : {
             Case{"type: 1", "toDravo: proto product type unknown"},
             Case{"deployable: 4 location_state: 4", "toDravo: proto Deployable State unknown"},
             Case{"location_state: 4", "toDravo: proto Location State unknown"},
         }) {
        auto const reply = "known_products_response { known_products: [{}, {" + fields + "}] }";
        EXPECT_THAT([&] { answer(client.getProductList(), reply); }, Fails<Exception>(text)) << fields;
    }
}

TEST_F(Operations, Deployments)
{
    ProductId const product("p");
    DeploymentID const deployment("d");
    // Checked at compile time: plain text does not turn into a product id by itself, and a product
    // id cannot become a deployment id.
    static_assert(!std::is_convertible_v<std::string, ProductId> && !std::is_constructible_v<DeploymentID, ProductId>);

    EXPECT_EQ(exchange(client.deploy(product), "start_deployment_request { upid: 'p' }",
                       "start_deployment_response { deployment_id: 'd' }"),
              deployment);
    EXPECT_EQ(exchange(client.update(product), "start_update_request { upid: 'p' }",
                       "start_update_response { deployment_id: 'd' }"),
              deployment);
    EXPECT_EQ(exchange(client.deploySystemUpdate(), "deploy_system_update_request {}",
                       "deploy_system_update_response { deployment_id: 'd' }"),
              deployment);
    exchange(client.pauseDownload(deployment), "pause_download_request { deployment_id: 'd' }", success);
    exchange(client.resumeDownload(deployment), "resume_download_request { deployment_id: 'd' }", success);
    exchange(client.cancelDownload(deployment), "cancel_download_request { deployment_id: 'd' }", success);
    // Removal goes by product, unlike pausing, resuming and cancelling, which go by deployment.
    exchange(client.uninstall(product), "uninstall_request { upid: 'p' }", success);
}

TEST_F(Operations, ABadReplyFailsItsRequestAndNoOther)
{
    struct Case
    {
        std::string reply;
        std::string text;
        // Stays false unless a case expects the derived exception.
        bool notLoggedIn = false;
    };
    auto const bytes = [](char const* text) { return envelope(text).SerializeAsString(); };
    std::string const error = "response_parser::handleErrorResponse(): Received error ";
    std::string const unspecified = "response_parser::handleUnspecifiedResponse(): Received ";

    // Two error types mean that nobody is logged in and throw the derived exception. The unnamed
    // type 17 reads as "unknown". Zero bytes form a valid but empty message, whereas the last case
    // cannot be parsed at all.
    for (
        auto const& bad : {
            Case{bytes("error_response { type: not_authenticated message: 'old' }"), error + "not_authenticated: old",
                 true},
            Case{bytes("error_response { type: authentication_failed }"), error + "authentication_failed: ", true},
            Case{bytes("error_response { type: ping_failed message: 'M' }"), error + "ping_failed: M"},
            Case{bytes("error_response { type: 17 message: 'M' }"), error + "unknown: M"},
            Case{bytes("ping_response {}"), unspecified + "unexpected response type: 4"},
            Case{"", unspecified + "empty message."},
            Case{
                bytes("header { version { major: 1 } } success_response {}"),
                "checkProtocolVersion(): Received message with incompatible major protocol version: 1 . Supported major version is 0"},
            Case{"\xff\xff", "ZMQMessenger::deserialize(): Incoming message is corrupt."},
        }) {
        SCOPED_TRACE(bad.text);
        // Requires the exact text and also the right kind of exception, so a plain Exception with
        // a fitting text does not pass for a missing login.
        auto const fails =
            testing::Throws<Exception>(testing::AllOf(testing::Property(&Exception::what, testing::StrEq(bad.text)),
                                                      testing::ResultOf(isNotLoggedIn, bad.notLoggedIn)));
        // A request without a value and one with a boolean both throw the failure, while the ping
        // to the daemon turns every such failure into false.
        EXPECT_THAT([&] { answerWithBytes(client.logout(), bad.reply); }, fails);
        EXPECT_THAT([&] { answerWithBytes(client.isConnectedToSoundsApi(), bad.reply); }, fails);
        EXPECT_FALSE(answerWithBytes(client.isConnectedToDaemon(), bad.reply));
    }
    // After 24 bad replies the same client still works. The reply's minor and micro versions
    // differ from the client's and are accepted, as only a major version that differs is refused.
    EXPECT_TRUE(answer(client.isConnectedToDaemon(), "header { version { minor: 5 micro: 3 } } success_response {}"));
}

} // namespace
} // namespace dravo::test
