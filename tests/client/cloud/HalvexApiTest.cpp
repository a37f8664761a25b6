#include "client/cloud/api/HalvexApi.h"

#include "client/cloud/api/ResultFromException.h"
#include "halvex/api/changelog/proto/changelog.pb.h"
#include "libs/commons/CatalogueConstants.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"
#include "tests/support/client/CloudConfiguration.h"
#include "tests/support/cloud/StrictCloud.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/SignalLog.h"

#include <QThread>

#include <gmock/gmock.h>

#include <future>
#include <optional>

namespace qv::cloud::client {
namespace {

using standins::cloud::demoEmail;
using standins::cloud::demoPassword;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;
using testing::SizeIs;
using testing::UnorderedElementsAre;
using RequestType = sdk::ProductDownloadMetadataRequest::Type;
using Result = HalvexApi::Result;
using DownloadResult = HalvexApi::DownloadResult;

constexpr auto player = commons::s_alwaysOwnedPlayerUpid;

class CloudCalls : public testing::Test
{
protected:
    CloudCalls()
    {
        registerCloudMetaTypes();
        test::pointAtCloud(configuration, cloud);
    }

    HalvexApiImpl& calls() { return api->implementation(); }

    void signIn()
    {
        calls().startLogIn(demoEmail, demoPassword);
        ASSERT_THAT(log.take(1), ElementsAre("loginResult"));
    }

    bool waitForRequests(std::size_t count)
    {
        return test::waitUntil([&] { return cloud.log().requests().size() >= count; });
    }

    std::string playerMetalinkPath() { return "/metalinks/" + toString(cloud.catalogue().artifacts(player).at(0).id); }

    test::StrictCloud cloud;
    Configuration configuration;
    std::stop_source shutdown;
    std::optional<HalvexApi> api{std::in_place, configuration, cloud.transport(), shutdown.get_token()};
    test::SignalLog log{*api};
};

TEST_F(CloudCalls, OnlyASuccessfulLogInOrALogOutReplacesTheSession)
{
    signIn();
    auto const session = api->getSession();
    EXPECT_EQ(log.argument<QString>(0, 0), demoEmail);
    EXPECT_EQ(log.argument<QString>(0, 1), demoPassword);
    EXPECT_EQ(log.argument<QString>(0, 2).toStdString(), session.refreshToken());
    EXPECT_EQ(cloud.accounts().ownerOfAccessToken(session.accessToken()), demoEmail);

    calls().startLogIn(demoEmail, "wrong");
    ASSERT_THAT(log.take(1), ElementsAre("loginFailure"));
    EXPECT_EQ(log.argument<Result>(0).message, "The email address or the password is wrong.");

    calls().startAutoLogIn("revoked");
    ASSERT_THAT(log.take(1), ElementsAre("loginFailure"));
    EXPECT_EQ(log.argument<Result>(0).message, "");
    EXPECT_EQ(api->getSession().accessToken(), session.accessToken());

    calls().logOut();
    EXPECT_THAT(log.take(), ElementsAre("userLoggedOut"));
    EXPECT_EQ(api->getSession().accessToken(), "");

    calls().startAutoLogIn(QString::fromStdString(session.refreshToken()));
    ASSERT_THAT(log.take(1), ElementsAre("loginResult"));
    EXPECT_EQ(log.argument<QString>(0, 0), "");
    EXPECT_EQ(cloud.accounts().ownerOfRefreshToken(log.argument<QString>(0, 2).toStdString()), demoEmail);
    EXPECT_EQ(cloud.accounts().ownerOfAccessToken(api->getSession().accessToken()), demoEmail);
}

TEST_F(CloudCalls, ASignOutIsAnnouncedWhileTheAccountsWorkCanStillEndWell)
{
    signIn();
    MetalinkResult lastMetalink;
    QObject::connect(&*api, &HalvexApi::userLoggedOut,
                     [&] { lastMetalink = calls().getMetalink(playerMetalinkPath()); });

    calls().logOut();

    EXPECT_NE(lastMetalink.content, "");
    EXPECT_THAT(log.take(), ElementsAre("userLoggedOut"));
    EXPECT_EQ(api->getSession().accessToken(), "");
}

TEST_F(CloudCalls, ACallOfAnAccountThatSignedOutBeforeItRanIsDroppedUnsent)
{
    signIn();
    // Every thread of the pool waits for a reply, so that the next calls wait in its queue.
    auto const threads = static_cast<std::size_t>(QThread::idealThreadCount());
    cloud.faults().add({.path = "/v1/resources/", .hold = true});
    for (std::size_t call = 0; call < threads; ++call) {
        calls().startAllProductResourcesRetrieval();
    }
    ASSERT_TRUE(waitForRequests(1 + threads));
    calls().startOwnedProductsRetrieval();
    calls().startProductDownloadInformationBulkRetrievalJson(sdk::ArtifactType::Updates);

    calls().logOut();
    cloud.faults().clear();

    auto const answers = log.take(threads + 3);
    ASSERT_THAT(answers, SizeIs(threads + 3));
    EXPECT_EQ(answers.front(), "userLoggedOut");
    EXPECT_THAT(answers,
                IsSupersetOf({"ownedProductsRetrievalFailure", "productDownloadInformationBulkRetrievalJsonFailure"}));
    EXPECT_THAT(answers, Not(Contains("loginFailure")));
    EXPECT_THAT(cloud.log().requests("/v1/users/"), IsEmpty());
    EXPECT_THAT(cloud.log().requests("/v1/download/"), IsEmpty());
}

TEST_F(CloudCalls, ANewAccountIsSignedInAndARefusedOneNamesItsFields)
{
    api->startAccountCreation({"no address", "short", "Ada", "Öberg"});
    ASSERT_THAT(log.take(1), ElementsAre("createAccountResult"));
    EXPECT_EQ(log.argument<Result>(0).status, Result::Status::Failure);
    EXPECT_THAT(log.argument<Result>(0).fieldErrors.keys(), ElementsAre("email", "password"));

    api->startAccountCreation({"ada@velmora.example", "long enough", "Ada", "Öberg"});
    ASSERT_THAT(log.take(2), ElementsAre("createAccountResult", "loginResult"));
    EXPECT_EQ(log.argument<Result>(0).status, Result::Status::Success);
    EXPECT_EQ(log.argument<QString>(1), "ada@velmora.example");
    EXPECT_EQ(cloud.accounts().ownerOfAccessToken(api->getSession().accessToken()), "ada@velmora.example");
}

TEST_F(CloudCalls, DeliversDownloadMetadataAndMetalinks)
{
    signIn();
    auto const id = cloud.catalogue().artifacts(player).at(0).id;

    calls().startProductDownloadInformationRetrieval(player, RequestType::Player);
    ASSERT_THAT(log.take(1), ElementsAre("productDownloadInformationRetrievalResult"));
    EXPECT_EQ(log.argument<commons::UPID>(0), player);
    EXPECT_EQ(log.argument<RequestType>(0, 1), RequestType::Player);
    EXPECT_THAT(log.argument<QVector<sdk::ProductDownloadMetadata>>(0, 2),
                ElementsAre(testing::Field(&sdk::ProductDownloadMetadata::downloadId, id)));

    calls().startProductDownloadInformationRetrievalJson(player, RequestType::Player);
    ASSERT_THAT(log.take(1), ElementsAre("productDownloadInformationRetrievalJsonResult"));
    EXPECT_THAT(log.argument<std::string>(0, 2), HasSubstr(toString(id)));

    calls().startProductDownloadInformationBulkRetrievalJson(sdk::ArtifactType::FullProducts);
    ASSERT_THAT(log.take(1), ElementsAre("productDownloadInformationBulkRetrievalJsonResult"));
    EXPECT_THAT(log.argument<std::string>(0, 1), HasSubstr(toString(id)));

    auto const metalink = calls().getMetalink(playerMetalinkPath());
    EXPECT_THAT(metalink.content, HasSubstr("/files/" + toString(id)));
    EXPECT_EQ(metalink.error, "");
}

TEST_F(CloudCalls, DeliversResourcesOwnedProductsAndToggles)
{
    signIn();

    calls().startAllProductResourcesRetrieval();
    ASSERT_THAT(log.take(1), ElementsAre("allProductResourcesRetrievalResult"));
    EXPECT_TRUE(log.argument<sdk::ProductResources>(0).contains(player));

    cloud.accounts().setLicences(demoEmail, {commons::s_avxRequiredProductUpid});
    calls().startOwnedProductsRetrieval();
    ASSERT_THAT(log.take(1), ElementsAre("ownedProductsRetrievalResult"));
    EXPECT_THAT(log.argument<std::vector<sdk::OwnedProduct>>(0),
                ElementsAre(sdk::OwnedProduct{commons::s_avxRequiredProductUpid}));

    cloud.setFeatureToggles({{"größe", "groß"}});
    calls().startFeatureTogglesRetrieval();
    ASSERT_THAT(log.take(1), ElementsAre("featureTogglesRetrievalResult"));
    EXPECT_EQ(log.argument<HalvexApi::FeatureToggles>(0), (HalvexApi::FeatureToggles{{"größe", "groß"}}));
    EXPECT_THAT(cloud.log().requests("/v1/toggles/" + toString(commons::s_clientUpid)), testing::SizeIs(1));
}

TEST_F(CloudCalls, DownloadsTheProductInformationOnlyWhenItHasChanged)
{
    test::TemporaryRoot const root;
    auto const target = root / "hints.xml";
    auto const download = [&](QString const& eTag) {
        calls().startProductInfoDownload(QString::fromStdString(target.string()), eTag);
        EXPECT_THAT(log.take(1), ElementsAre("productInfoDownloadResult"));
        return log.argument<DownloadResult>(0);
    };

    auto const first = download({});
    EXPECT_EQ(first.status, DownloadResult::Status::Downloaded);
    EXPECT_EQ(test::readFile(first.filePath.toStdString()), cloud.catalogue().productInformationXml());

    auto const second = download(first.eTag);
    EXPECT_EQ(second.status, DownloadResult::Status::NotModified);
    EXPECT_EQ(second.eTag, "");

    cloud.faults().add({.status = 503});
    auto const third = download({});
    EXPECT_EQ(third.status, DownloadResult::Status::Error);
    EXPECT_EQ(third.filePath, "");
}

TEST_F(CloudCalls, AChangelogCountsOnlyForTheProductThatWasAskedFor)
{
    calls().startChangelogRetrieval(player, {}, {});
    ASSERT_THAT(log.take(1), ElementsAre("changelogRetrievalResult"));
    EXPECT_EQ(log.argument<QString>(0, 3).toStdString(), cloud.catalogue().changelog(player));

    api::changelog::ServerToClient reply;
    reply.mutable_response_body()->mutable_changelog()->set_upid(toString(commons::s_clientUpid));
    cloud.faults().add({.times = 1, .body = reply.SerializeAsString()});
    calls().startChangelogRetrieval(player, {1, 0, 0}, {2, 0, 0});
    ASSERT_THAT(log.take(1), ElementsAre("changelogRetrievalFailure"));
    EXPECT_EQ(log.argument<commons::UPID>(0), player);
    EXPECT_EQ(log.argument<commons::VersionNumber>(0, 2), (commons::VersionNumber{2, 0, 0}));

    // A range that the client refuses to send gets its answer too.
    calls().startChangelogRetrieval(player, {2, 0, 0}, {});
    EXPECT_THAT(log.take(1), ElementsAre("changelogRetrievalFailure"));
}

TEST_F(CloudCalls, EachCallReportsItsFailureAndSomeALostSession)
{
    struct Case
    {
        std::function<void()> start;
        std::string failure;
        bool signsOut;
    };
    Case const cases[]{
        {[&] { calls().startProductDownloadInformationRetrieval(player, RequestType::Player); },
         "productDownloadInformationRetrievalFailure", true},
        {[&] { calls().startProductDownloadInformationRetrievalJson(player, RequestType::Player); },
         "productDownloadInformationRetrievalJsonFailure", true},
        {[&] { calls().startProductDownloadInformationBulkRetrievalJson(sdk::ArtifactType::Updates); },
         "productDownloadInformationBulkRetrievalJsonFailure", true},
        {[&] { calls().startOwnedProductsRetrieval(); }, "ownedProductsRetrievalFailure", false},
    };
    for (auto const& [start, failure, signsOut] : cases) {
        SCOPED_TRACE(failure);
        signIn();
        cloud.faults().add({.times = 1, .status = 503});
        start();
        EXPECT_THAT(log.take(1), ElementsAre(failure));

        cloud.accounts().revokeTokens();
        start();
        auto const expected =
            signsOut ? test::SignalLog::Names{"loginFailure", failure} : test::SignalLog::Names{failure};
        EXPECT_EQ(log.take(expected.size()), expected);
    }

    cloud.faults().add({.status = 503});
    calls().startAllProductResourcesRetrieval();
    EXPECT_THAT(log.take(1), ElementsAre("allProductResourcesRetrievalFailure"));
}

TEST_F(CloudCalls, ARefreshMadeForOneCallServesTheApplication)
{
    signIn();
    cloud.accounts().expireAccessTokens();
    calls().startOwnedProductsRetrieval();
    EXPECT_THAT(log.take(1), ElementsAre("ownedProductsRetrievalResult"));
    EXPECT_EQ(cloud.accounts().ownerOfAccessToken(api->getSession().accessToken()), demoEmail);
}

TEST_F(CloudCalls, AMetalinkFailureTellsTheNetworkFromALostSession)
{
    signIn();
    cloud.accounts().revokeTokens();
    auto const expired = calls().getMetalink(playerMetalinkPath());
    EXPECT_THAT(expired.error, HasSubstr("session expired"));
    EXPECT_FALSE(expired.networkError);
    EXPECT_THAT(log.take(), ElementsAre("loginFailure"));

    configuration.setApiPort(1);
    auto const unreachable = calls().getMetalink(playerMetalinkPath());
    EXPECT_EQ(unreachable.content, "");
    EXPECT_TRUE(unreachable.networkError);
    EXPECT_FALSE(unreachable.unusableReply);
    EXPECT_THAT(log.take(), IsEmpty());
}

TEST_F(CloudCalls, AMetalinkReplyThatIsRefusedIsToldFromAnUnreachableServer)
{
    signIn();
    auto const call = [this] { return calls().getMetalink(playerMetalinkPath()); };
    cloud.faults().add({.path = "/v1/download/metalinks/", .times = 1, .status = 500});
    auto const failing = call();
    EXPECT_FALSE(failing.unusableReply);
    EXPECT_FALSE(failing.networkError);

    cloud.faults().add({.path = "/v1/download/metalinks/", .times = 1, .body = std::string(16 << 20 | 1, 'x')});
    auto const tooLarge = call();
    EXPECT_EQ(tooLarge.content, "");
    EXPECT_TRUE(tooLarge.unusableReply);
    EXPECT_FALSE(tooLarge.networkError);
    EXPECT_THAT(tooLarge.error, HasSubstr("larger than 16 MiB"));

    cloud.faults().add({.path = "/v1/download/metalinks/", .times = 1, .status = 404, .body = "no error message"});
    auto const unreadable = call();
    EXPECT_TRUE(unreadable.unusableReply);
    EXPECT_FALSE(unreadable.networkError);

    EXPECT_FALSE(call().content.empty());
}

TEST_F(CloudCalls, AStopEndsTheWaitForAMetalink)
{
    signIn();
    cloud.faults().add({.path = "/v1/download/metalinks/", .hold = true});
    std::stop_source stop;
    auto answer =
        std::async(std::launch::async, [&] { return calls().getMetalink(playerMetalinkPath(), stop.get_token()); });
    EXPECT_TRUE(test::waitUntil([&] { return !cloud.log().requests("/v1/download/metalinks/").empty(); }));

    stop.request_stop();

    EXPECT_THAT(answer.get().error, HasSubstr("task cancelled"));
    cloud.faults().clear();
}

TEST_F(CloudCalls, ALogInFailsWithAMessageWhenTheSettingsLeadNowhere)
{
    for (auto const* host : {"127.0.0.2", "not a host", ""}) {
        SCOPED_TRACE(host);
        configuration.setApiHost(host);
        calls().startLogIn(demoEmail, demoPassword);
        ASSERT_THAT(log.take(1), ElementsAre("loginFailure"));
        EXPECT_NE(log.argument<Result>(0).message, "");
    }
}

TEST_F(CloudCalls, ACallThatCannotStartEndsWithoutAnAnswer)
{
    calls().startProductDownloadInformationRetrieval(player, RequestType::Unspecified);
    signIn();
    api.reset();
    EXPECT_THAT(log.take(), IsEmpty());
}

TEST_F(CloudCalls, CancellingFailsEveryRunningCall)
{
    auto const threads = static_cast<std::size_t>(QThread::idealThreadCount());
    cloud.faults().add({.hold = true});
    for (std::size_t call = 0; call < threads; ++call) {
        calls().startLogIn(demoEmail, demoPassword);
    }
    ASSERT_TRUE(waitForRequests(1));

    // A call is known to `cancelAll` a moment after its request has left.
    std::size_t failures = 0;
    ASSERT_TRUE(test::waitUntil([&] {
        api->cancelAll();
        for (auto const& name : log.take()) {
            EXPECT_EQ(name, "loginFailure");
            EXPECT_THAT(log.argument<Result>(0).message.toStdString(), HasSubstr("task cancelled"));
            ++failures;
        }
        return failures == threads;
    }));
    api.reset();
    cloud.faults().clear();
}

TEST_F(CloudCalls, TheShutdownEndsARefreshOfTheSessionAndTheCallsBehindIt)
{
    constexpr auto refreshPath = "/v1/auth/refresh_token";
    signIn();
    cloud.accounts().expireAccessTokens();
    cloud.faults().add({.path = refreshPath, .hold = true});
    auto metalink = std::async(std::launch::async, [&] { return calls().getMetalink(playerMetalinkPath()); });
    ASSERT_TRUE(test::waitUntil([&] { return !cloud.log().requests(refreshPath).empty(); }));
    auto const moreThanThePoolRuns = static_cast<std::size_t>(QThread::idealThreadCount()) + 2;
    for (std::size_t call = 0; call < moreThanThePoolRuns; ++call) {
        calls().startOwnedProductsRetrieval();
    }

    shutdown.request_stop();

    EXPECT_THAT(metalink.get().error, HasSubstr("task cancelled"));
    EXPECT_EQ(log.take(moreThanThePoolRuns),
              test::SignalLog::Names(moreThanThePoolRuns, "ownedProductsRetrievalFailure"));
    calls().startLogIn(demoEmail, demoPassword);
    ASSERT_THAT(log.take(1), ElementsAre("loginFailure"));
    EXPECT_THAT(log.argument<Result>(0).message.toStdString(), HasSubstr("task cancelled"));
    cloud.faults().clear();
}

TEST(ResultFromException, ShowsOnlyWhatIsMeantForTheUser)
{
    using Target = sdk::ApiError::Target;
    auto const fields = std::make_shared<std::vector<sdk::ApiFieldError>>(std::vector<sdk::ApiFieldError>{
        {"a", "email", "Too long", Target::User},
        {"b", "password", "Hash mismatch", Target::Developer},
        {"c", "email", "Taken", Target::User},
    });

    auto const forUser = createResultFromException(sdk::ApiException{"code", "Ungültig", Target::User, fields});
    EXPECT_EQ(forUser.message, "Ungültig");
    EXPECT_THAT(forUser.fieldErrors.values("email"), UnorderedElementsAre("Too long", "Taken"));
    EXPECT_FALSE(forUser.fieldErrors.contains("password"));

    auto const forDeveloper = createResultFromException(sdk::ApiException{"code", "Trace", Target::Developer, fields});
    EXPECT_EQ(forDeveloper.message, "There was an error processing your request.");
    EXPECT_TRUE(forDeveloper.fieldErrors.isEmpty());
}

} // namespace
} // namespace qv::cloud::client
