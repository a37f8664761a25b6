#include "client/cloud/api/HalvexApi.h"
#include "client/common/Conversions.h"
#include "client/deployment/download/AlternativeDownloadScheduler.h"
#include "client/deployment/download/ProductDownloadConnector.h"
#include "client/deployment/telemetry/DownloadSchedulerTelemetry.h"
#include "client/productstate/MetaTypes.h"
#include "client/productstate/installations/ProductReinstallationModel.h"
#include "libs/httptransport/Transport.h"
#include "tests/client/deployment/Journal.h"
#include "tests/client/deployment/MockEventLogger.h"
#include "tests/client/deployment/download/CloudFile.h"
#include "tests/support/client/CloudConfiguration.h"
#include "tests/support/client/Downloads.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/qt/Printers.h"
#include "uret/application/tracking/EventContext.h"

namespace qv::cloud::client {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using commons::DownloadID;

/// The scheduler with its connectors as the application has them, over the real cloud client and aria2c.
class SchedulerTest : public Test, protected test::CloudFile
{
protected:
    using Logger = test::MockEventLogger<DownloadEventLogger>;

    void SetUp() override
    {
        registerCloudMetaTypes();
        registerProductStateMetaTypes();
        signIn();
        ON_CALL(pal, getMetalinkUrl).WillByDefault([this](DownloadID const& download, std::string& url) {
            url = cloud.catalogue().artifact(download).value().url;
            return QV::PA::ERROR_NO_ERROR;
        });
        scheduler.setDownloadLocation(toQUrl(folder));

        record(&DownloadScheduler::enqueued, "enqueued");
        record(&DownloadScheduler::started, "started");
        record(&DownloadScheduler::completed, "completed");
        record(&DownloadScheduler::failed, "failed");
        record(&DownloadScheduler::paused, "paused");
        record(&DownloadScheduler::canceled, "canceled");
    }

    void TearDown() override { cloud.faults().clear(); }

    void signIn()
    {
        test::pointAtCloud(configuration, cloud);
        QObject receiver;
        bool signedIn = false;
        QObject::connect(&api, &HalvexApi::loginResult, &receiver, [&] { signedIn = true; });
        api.implementation().startLogIn(standins::cloud::demoEmail, standins::cloud::demoPassword);
        ASSERT_TRUE(test::processEventsUntil([&] { return signedIn; }));
    }

    template <typename Signal>
    void record(Signal signal, std::string const& name)
    {
        QObject::connect(&scheduler, signal, [this, name](DownloadID const& download) {
            journal.add(name + ' ' + model.getProductDownloadByID(download).name().toStdString());
        });
    }

    DownloadID offer(standins::catalogue::Artifact const& offered, QString const& name)
    {
        ProductDownload download(offered.id, offered.upid, ProductDownload::Player, name, {1, 2, 3, 4, true}, {}, {},
                                 ProductDownload::Idle);
        download.setFileSize(static_cast<std::int64_t>(offered.fileSize));
        return test::offer(model, download).downloadId();
    }

    DownloadID offerSmall(QString const& name)
    {
        return offer(cloud.catalogue().artifacts(cloud.catalogue().add({.name = name.toStdString()}).upid).at(0), name);
    }

    void start(DownloadID const& download) { scheduler.start(download, std::make_shared<EventContext>()); }
    ProductDownload current() const { return model.getProductDownloadByID(id); }

    /// Returns once aria2c has named the file, which it has by its second summary.
    void startSlowly()
    {
        slowDown();
        start(id);
        ASSERT_TRUE(test::processEventsUntil([&] { return current().remainingSeconds() > 0; }));
    }

    void pause()
    {
        scheduler.pause(id);
        ASSERT_TRUE(journal.waitFor("paused Kit"));
    }

    Configuration configuration;
    httptransport::Transport transport;
    HalvexApi api{configuration, transport};
    NiceMock<MockEasyPAL> pal;
    ProductDownloadsModel model;
    ProductReinstallationModel reinstallations{model};
    NiceMock<Logger> logger;
    test::Journal journal;
    AlternativeDownloadScheduler scheduler{root.path(), aria2DownloadFactory(api, pal), configuration, reinstallations};
    ProductDownloadConnector connector{model, scheduler};
    DownloadSchedulerTelemetry telemetry{scheduler, model, logger};
    DownloadID const id = offer(artifact, "Kit");
};

TEST_F(SchedulerTest, RunsDownloadsInTurnAlsoAfterAFailureAndAfterFallingIdle)
{
    auto const second = offerSmall("Second");
    cloud.faults().add({.path = "/files/", .times = 1, .wrongBytes = true});

    start(id);
    start(second);
    EXPECT_TRUE(scheduler.isActive());
    EXPECT_EQ(current().state(), ProductDownload::Queued);
    ASSERT_TRUE(test::processEventsUntil([&] { return !scheduler.isActive(); }));
    EXPECT_EQ(current().state(), ProductDownload::Failed);
    EXPECT_EQ(current().failureReason(), "checksum validation failed");

    start(id);
    ASSERT_TRUE(test::processEventsUntil([&] { return !scheduler.isActive(); }));
    EXPECT_EQ(current().state(), ProductDownload::Complete);
    EXPECT_TRUE(isCompleteAt(toBoostFilesystemPath(current().actualPathToDownloadedFile())));
    EXPECT_THAT(journal.entries(),
                ElementsAre("enqueued Kit", "enqueued Second", "started Kit", "failed Kit", "started Second",
                            "completed Second", "enqueued Kit", "started Kit", "completed Kit"));
}

TEST_F(SchedulerTest, ResumesAPausedDownloadWithARangeRequest)
{
    startSlowly();
    ASSERT_TRUE(waitForSavedProgress());
    pause();
    EXPECT_EQ(current().state(), ProductDownload::Paused);
    EXPECT_THAT(current().progress(), AllOf(Gt(0), Lt(1)));
    EXPECT_TRUE(scheduler.isActive());

    cloud.faults().clear();
    start(id);

    ASSERT_TRUE(journal.waitFor("completed Kit"));
    EXPECT_GT(lastOffset(), 0U);
    EXPECT_TRUE(isCompleteAt(file));
}

TEST_F(SchedulerTest, CancellingAPausedDownloadRemovesItsFilesAndItsProgress)
{
    startSlowly();
    pause();
    EXPECT_TRUE(exists(file) && exists(controlFile));

    scheduler.cancel(id);

    EXPECT_THAT(journal.entries(), ElementsAre("enqueued Kit", "started Kit", "paused Kit", "canceled Kit"));
    EXPECT_TRUE(is_empty(folder));
    EXPECT_EQ(current().state(), ProductDownload::Idle);
    EXPECT_EQ(current().remainingBytes(), artifact.fileSize);
    EXPECT_FALSE(scheduler.isActive());
}

TEST_F(SchedulerTest, PausesAndCancelsQueuedDownloadsAndRemovesWhatAResumedOneLeftEarlier)
{
    startSlowly();
    pause();
    auto const running = offerSmall("Running");
    auto const waiting = offerSmall("Waiting");
    cloud.faults().add({.path = "/v1/download/metalinks/", .hold = true});
    start(running);
    ASSERT_TRUE(journal.waitFor("started Running"));
    start(id);
    start(waiting);

    scheduler.cancel(id);
    scheduler.pause(waiting);
    scheduler.pause(id);
    EXPECT_TRUE(is_empty(folder));

    cloud.faults().clear();
    ASSERT_TRUE(journal.waitFor("completed Running"));
    EXPECT_THAT(journal.entries(), ElementsAre("enqueued Kit", "started Kit", "paused Kit", "enqueued Running",
                                               "started Running", "enqueued Kit", "enqueued Waiting", "canceled Kit",
                                               "canceled Kit", "paused Waiting", "completed Running"));
    EXPECT_TRUE(scheduler.isActive());
}

TEST_F(SchedulerTest, CancellingARetryRemovesWhatTheFailedDownloadLeft)
{
    startSlowly();
    pause();
    cloud.faults().add({.path = "/v1/download/metalinks/", .times = 1, .status = 500});
    start(id);
    ASSERT_TRUE(journal.waitFor("failed Kit"));
    cloud.faults().add({.path = "/v1/download/metalinks/", .hold = true});
    start(id);
    EXPECT_TRUE(exists(file));

    scheduler.cancel(id);

    ASSERT_TRUE(test::processEventsUntil([&] { return !scheduler.isActive(); }));
    EXPECT_TRUE(is_empty(folder));
}

TEST_F(SchedulerTest, ACancelThatOvertakesTheNewsOfTheSuccessHolds)
{
    auto const next = offerSmall("Next");
    start(id);
    start(next);
    ASSERT_TRUE(test::waitUntil([&] { return cloud.log().requests("/files/").size() == 2; }));

    scheduler.cancel(id);

    ASSERT_TRUE(journal.waitFor("completed Next"));
    EXPECT_THAT(journal.entries(),
                ElementsAre("enqueued Kit", "enqueued Next", "canceled Kit", "started Next", "completed Next"));
    EXPECT_EQ(current().state(), ProductDownload::Idle);
    EXPECT_FALSE(exists(file));
}

TEST_F(SchedulerTest, QuittingKeepsThePartialFileAndStartsNothingMore)
{
    startSlowly();
    start(offerSmall("Waiting"));

    scheduler.pauseForQuit();
    start(offerSmall("Late"));

    ASSERT_TRUE(journal.waitFor("paused Kit"));
    EXPECT_THAT(journal.entries(),
                ElementsAre("enqueued Kit", "started Kit", "enqueued Waiting", "paused Waiting", "paused Kit"));
    EXPECT_TRUE(exists(file) && exists(controlFile));
}

TEST_F(SchedulerTest, QuittingDoesNotWaitForASilentServer)
{
    journal.record(scheduler, &DownloadScheduler::networkProblem, "problem");
    cloud.faults().add({.path = "/v1/download/metalinks/", .hold = true});
    start(id);
    ASSERT_TRUE(test::waitUntil([&] { return !cloud.log().requests("/v1/download/metalinks/").empty(); }));

    scheduler.pauseForQuit();

    ASSERT_TRUE(journal.waitFor("paused Kit"));
    EXPECT_THAT(journal.entries(), ElementsAre("enqueued Kit", "started Kit", "paused Kit"));
}

TEST_F(SchedulerTest, AsksForAnotherFolderWhenItsOwnIsGone)
{
    journal.record(scheduler, &DownloadScheduler::invalidDownloadLocation, "invalid");
    remove(folder);

    start(id);

    ASSERT_TRUE(journal.waitFor("failed Kit"));
    EXPECT_THAT(journal.entries(), Contains("invalid"));
    EXPECT_EQ(current().failureReason().toStdString(),
              "Portavo does not download into " + folder.string()
                  + ", because it is not there. Connect the drive that holds it, or choose another folder, such as "
                    "your Downloads folder.");
}

TEST_F(SchedulerTest, SendsTheTransferThroughTheConfiguredProxy)
{
    configuration.setProxyAddress(QString::fromStdString(cloud.url()).replace("://", "://user:secret@"));

    start(id);

    ASSERT_TRUE(journal.waitFor("completed Kit"));
    EXPECT_THAT(cloud.log().requests("/files/").at(0).header("proxy-authorization"), StartsWith("Basic "));
}

TEST_F(SchedulerTest, DescribesEachStepToTheEventLogger)
{
    using State = DownloadEventLogger::State;
    using Event = Logger::Event;
    auto const reinstalled = offerSmall("Other 1.2.3");
    reinstallations.setIsReinstallation(model.upid(reinstalled), true);
    auto const size = model.getProductDownloadByID(reinstalled).fileSize();

    InSequence const inOrder;
    auto const expectStep = [&](State state, Event::InstallationType type, Matcher<QString const&> const& reason) {
        EXPECT_CALL(logger, update(QString("Other"), QString("1.2.3"), size, Event::InstallerType::Player, type,
                                   Event::Source::HalvexApi));
        EXPECT_CALL(logger, log(state, reason));
    };
    auto const expectRun = [&](State end, Matcher<QString const&> const& reason) {
        expectStep(State::Enqueued, Event::InstallationType::InitialInstallation, QString());
        expectStep(State::Started, Event::InstallationType::InitialInstallation, QString());
        expectStep(end, Event::InstallationType::ReInstallation, reason);
    };
    expectRun(State::Failed, Property(&QString::toStdString, StartsWith("API: could not get metalink file - ")));
    expectRun(State::Succeeded, QString());

    cloud.faults().add({.path = "/v1/download/metalinks/", .times = 1, .status = 500});
    start(reinstalled);
    ASSERT_TRUE(test::processEventsUntil([&] { return !scheduler.isActive(); }));
    start(reinstalled);
    ASSERT_TRUE(test::processEventsUntil([&] { return !scheduler.isActive(); }));
}

TEST_F(SchedulerTest, ANetworkProblemStartsTheEstimateAfresh)
{
    Q_EMIT scheduler.progress(id, 100, 1000);
    Q_EMIT scheduler.progress(id, 250, 1000);
    EXPECT_GT(current().remainingSeconds(), 0);
    EXPECT_EQ(current().progress(), 0.25F);

    Q_EMIT scheduler.networkProblem(id);
    EXPECT_EQ(current().state(), ProductDownload::Problem);

    Q_EMIT scheduler.progress(id, 500, 1000);
    EXPECT_EQ(current().state(), ProductDownload::Active);
    EXPECT_EQ(current().remainingSeconds(), -1);

    Q_EMIT scheduler.progress(id, 600, 0);
    EXPECT_EQ(current().progress(), 0);
    EXPECT_EQ(current().remainingBytes(), 0U);
}

TEST(RemainingTimeEstimator, ScalesTheTimeOfItsWindowToTheMissingBytes)
{
    RemainingTimeEstimator::Clock::time_point const start;
    RemainingTimeEstimator estimator;
    EXPECT_EQ(estimator.addReport(start, 4'000'000), -1);
    EXPECT_EQ(estimator.addReport(start + 1s, 4'000'000), -1);
    EXPECT_EQ(estimator.addReport(start + 10s, 3'000'000), 31);

    // The download stalls: there is an estimate until its last movement has left the window of 32 reports.
    for (int report = 0; report < 31; ++report) {
        EXPECT_GT(estimator.addReport(start + 11s, 3'000'000), 0);
    }
    EXPECT_EQ(estimator.addReport(start + 12s, 3'000'000), -1);
}

} // namespace
} // namespace qv::cloud::client
