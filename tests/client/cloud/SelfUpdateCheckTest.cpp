/*
 * Drives ApiSelfUpdateCheck through a mocked API: the tests emit the API's result and failure
 * signals themselves, then read the reaction from a signal log and the check's status. The
 * fixture's check stands for client 1.13.2 on system version 10.15.7. Taking from the log empties
 * it, and argument() then counts from the start of the batch last taken. The last test goes
 * through a real HalvexApi to a StrictCloud instead.
 */
#include "client/cloud/selfupdate/ApiSelfUpdateCheck.h"

#include "client/common/ClientVersion.h"
#include "client/common/SystemQueries.h"
#include "libs/commons/CatalogueConstants.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/client/CloudConfiguration.h"
#include "tests/support/client/MockHalvexApiImpl.h"
#include "tests/support/cloud/StrictCloud.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/SignalLog.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using commons::s_clientUpid;
using testing::ElementsAre;
using testing::IsEmpty;
using Metadata = sdk::ProductDownloadMetadata;
using RequestType = sdk::ProductDownloadMetadataRequest::Type;
using Status = SelfUpdateCheck::Status;

constexpr auto modeVariable = "QV_CLIENT_SELF_UPDATE";
constexpr auto oldSkipVariable = "QV_CLIENT_SKIP_SELF_UPDATE";

// Builds an entry that the fixture's check accepts if its version is high enough: an update for
// the Mac with one installer and no system bounds. The change runs last, so it can override or
// spoil any of this.
Metadata update(
    std::string const& version, std::function<void(Metadata&)> const& change = [](Metadata&) {})
{
    Metadata metadata;
    metadata.type = Metadata::Type::Update;
    metadata.platform = Metadata::Platform::Mac;
    metadata.version = commons::toVersionNumber(version);
    metadata.files.emplace_back().type = Metadata::File::Type::Installer;
    change(metadata);
    return metadata;
}

class SelfUpdate : public testing::Test, protected test::MockedHalvexApi
{
protected:
    SelfUpdate() { registerCloudMetaTypes(); }

    void answer(QVector<Metadata> const& metadata)
    {
        // The check takes an answer even if start() was never called, so tests about the choice of
        // version skip the request.
        Q_EMIT api.productDownloadInformationRetrievalResult(s_clientUpid, RequestType::Update, metadata);
    }

    /// The version that is announced, or "up to date".
    std::string outcomeOf(QVector<Metadata> const& metadata)
    {
        answer(metadata);
        // The verdict is the last signal. It is found from the end because statusChanged may or
        // may not come before it, depending on the previous status.
        auto const names = log.take();
        if (names.at(names.size() - 1) == "upToDate") {
            return "up to date";
        }
        return toString(log.argument<ProductDownloadInfo>(names.size() - 1).version, 3);
    }

    // Both variables are cleared before the check is built, so that settings of the machine
    // running the tests don't decide the outcome. Keep them declared above it.
    test::ScopedEnvironment const mode{modeVariable, std::nullopt};
    test::ScopedEnvironment const oldSkip{oldSkipVariable, std::nullopt};
    ApiSelfUpdateCheck check{api, s_clientUpid, {1, 13, 2}, platformAsSdkPlatform(), {10, 15, 7}};
    test::SignalLog log{check};
};

TEST_F(SelfUpdate, AnnouncesTheHighestVersionThatRunsHere)
{
    EXPECT_EQ(outcomeOf({update("1.14.0"), update("1.15.0"), update("1.13.5")}), "1.15.0");
    EXPECT_EQ(check.status(), Status::UpdateFound);
    EXPECT_EQ(outcomeOf({update("1.14.0", [](auto& m) { m.platform = Metadata::Platform::All; }),
                         update("1.15.0", [](auto& m) { m.platform = Metadata::Platform::Pc; })}),
              "1.14.0");
    // The system bounds are inclusive: 10.15.7 as both minimum and maximum still fits. The higher
    // 1.15.0 starts at 10.15.8 and 1.16.0 ends at 10.15.6, so both are passed over.
    EXPECT_EQ(outcomeOf({update("1.14.0", [](auto& m) { m.osMin = m.osMax = "10.15.7"; }),
                         update("1.15.0", [](auto& m) { m.osMin = "10.15.8"; }),
                         update("1.16.0", [](auto& m) { m.osMax = "10.15.6"; })}),
              "1.14.0");
    EXPECT_EQ(outcomeOf({update("1.14.0", [](auto& m) { m.type = Metadata::Type::NewProduct; })}), "up to date");
    EXPECT_EQ(outcomeOf({update("1.13.2"), update("1.12.0")}), "up to date");
    EXPECT_EQ(outcomeOf({}), "up to date");
    EXPECT_EQ(check.status(), Status::UpToDate);

    // The check already exists when this is set, so it reads the mode later than its construction.
    // Under "force" the client's own version 1.13.2 counts as an update too, and the higher entry
    // still wins.
    test::ScopedEnvironment const force{modeVariable, "force"};
    EXPECT_EQ(outcomeOf({update("1.13.2"), update("1.12.0")}), "1.13.2");
}

TEST_F(SelfUpdate, NothingRunsOnASystemOfUnknownVersion)
{
    // An empty system version rules out even an entry without system bounds, which the fixture's
    // own check would announce.
    ApiSelfUpdateCheck const unknownSystem{api, s_clientUpid, {1, 13, 2}, platformAsSdkPlatform(), {}};
    answer({update("1.14.0")});
    EXPECT_EQ(unknownSystem.status(), Status::UpToDate);
}

TEST_F(SelfUpdate, AsksOnceAndWaitsForItsOwnAnswer)
{
    EXPECT_CALL(calls, startProductDownloadInformationRetrieval(s_clientUpid, RequestType::Update));
    check.start();
    // A start while checking does nothing: a second request would exceed the one call expected
    // above.
    check.start();
    EXPECT_THAT(log.take(), ElementsAre("statusChanged", "started"));

    // A result for another product, one for another request type and a failure for another product
    // must all leave the check waiting.
    Q_EMIT api.productDownloadInformationRetrievalResult({}, RequestType::Update, {});
    Q_EMIT api.productDownloadInformationRetrievalResult(s_clientUpid, RequestType::FullProduct, {});
    Q_EMIT api.productDownloadInformationRetrievalFailure({}, RequestType::Update);
    EXPECT_THAT(log.take(), IsEmpty());
    EXPECT_EQ(check.status(), Status::Checking);
}

TEST_F(SelfUpdate, FailsOnAnEntryWithoutAnInstallerAndCanBeRetried)
{
    QString const reason = "Could not retrieve an installer from the download service.";
    // The highest version lacks its installer, and the check fails instead of falling back to
    // 1.14.0, which has one.
    answer({update("1.14.0"), update("1.15.0", [](auto& m) { m.files.clear(); })});
    ASSERT_THAT(log.take(), ElementsAre("statusChanged", "errorMessageChanged", "failed"));
    EXPECT_EQ(log.argument<QString>(2), reason);

    EXPECT_CALL(calls, startProductDownloadInformationRetrieval);
    check.start();
    Q_EMIT api.productDownloadInformationRetrievalFailure(s_clientUpid, RequestType::Update);
    // The message equals the one from the first failure, so errorMessageChanged does not come
    // again. The failed signal carries an empty text this time, while errorMessage() gives the
    // reason.
    ASSERT_THAT(log.take(), ElementsAre("statusChanged", "started", "statusChanged", "failed"));
    EXPECT_EQ(log.argument<QString>(3), "");
    EXPECT_EQ(check.status(), Status::Failed);
    EXPECT_EQ(check.errorMessage(), reason);
}

TEST_F(SelfUpdate, TheEnvironmentSwitchesItOff)
{
    struct Case
    {
        char const* variable;
        char const* value;
        bool skips;
    };
    // The old variable skips by merely being set, even to nothing. The mode must match "skip"
    // exactly, so a capital letter or a trailing space leaves the check on.
    for (auto const& [variable, value, skips] :
         {Case{modeVariable, "skip", true}, Case{oldSkipVariable, "", true}, Case{modeVariable, "Skip", false},
          Case{modeVariable, "skip ", false}}) {
        SCOPED_TRACE(std::string{variable} + "=" + value);
        test::ScopedEnvironment const setting{variable, value};
        ApiSelfUpdateCheck fresh{api, s_clientUpid, {1, 13, 2}, platformAsSdkPlatform(), {10, 15, 7}};
        test::SignalLog freshLog{fresh};

        // The newest expectation is matched first, so each round counts its own requests. Two
        // starts yield a single pair of signals, also when the check is skipped.
        EXPECT_CALL(calls, startProductDownloadInformationRetrieval).Times(skips ? 0 : 1);
        fresh.start();
        fresh.start();
        EXPECT_THAT(freshLog.take(), ElementsAre("statusChanged", skips ? "upToDate" : "started"));
    }
}

TEST_F(SelfUpdate, FindsAPublishedReleaseBeforeAnyoneHasSignedIn)
{
    test::StrictCloud cloud;
    Configuration configuration;
    test::pointAtCloud(configuration, cloud);
    HalvexApi realApi{configuration, cloud.transport()};
    ApiSelfUpdateCheck realCheck{realApi, s_clientUpid, s_clientVersion, platformAsSdkPlatform(),
                                 osVersionAsVersionNumber()};
    test::SignalLog realLog{realCheck};

    realCheck.start();
    EXPECT_THAT(realLog.take(4), ElementsAre("statusChanged", "started", "statusChanged", "upToDate"));

    // This version must stay above s_clientVersion, or the second answer would be upToDate again.
    auto const published = cloud.catalogue().publish(s_clientUpid, {.version = {1, 14, 0}});
    realCheck.start();
    ASSERT_THAT(realLog.take(4), ElementsAre("statusChanged", "started", "statusChanged", "updateFound"));
    auto const found = realLog.argument<ProductDownloadInfo>(3);
    EXPECT_EQ(found.downloadId, published.id);
    // An empty error shows that the announced address leads to a metalink without any sign-in.
    EXPECT_EQ(realApi.implementation().getMetalink(found.file.url).error, "");
}

} // namespace
} // namespace qv::cloud::client
