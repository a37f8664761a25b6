/*
 * Drives the view model of the self-update window through its connector and checks what a user
 * would read. The tests emit the signals of the check, the size check, the download and the
 * installation, and the connector turns them into a title, an error text and a progress. Control
 * also flows the other way, since a retry on the view model has to start a stage again. Whatever a
 * stage already went through must be set on its mock before the window opens, because the
 * connector picks up the stages' status when it is built.
 */
#include "client/viewmodels/selfupdate/SelfUpdateViewModelConnector.h"

#include "client/cloud/selfupdate/SelfUpdateCheck.h"
#include "client/deployment/selfupdate/ISelfUpdateDownload.h"
#include "client/deployment/selfupdate/SelfUpdateDownloadSizeCheck.h"
#include "client/deployment/selfupdate/SelfUpdateInstallation.h"
#include "client/viewmodels/selfupdate/SelfUpdateViewModel.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/RichText.h"
#include "tests/support/qt/WorkerThread.h"

#include <gmock/gmock.h>

#include <functional>

namespace qv::cloud::client {
namespace {

using testing::FieldsAre;
using testing::HasSubstr;
using testing::Return;
using testing::StartsWith;

struct MockCheck : SelfUpdateCheck
{
    MOCK_METHOD(Status, status, (), (const, override));
    MOCK_METHOD(QString, errorMessage, (), (const, override));
    MOCK_METHOD(void, start, (), (override));
};

struct MockSizeCheck : SelfUpdateDownloadSizeCheck
{
    MOCK_METHOD(void, start, (ProductDownloadInfo const&, QString const&), (override));
};

struct MockDownload : ISelfUpdateDownload
{
    MOCK_METHOD(Status, status, (), (const, override));
    MOCK_METHOD(float, progress, (), (const, override));
    MOCK_METHOD(QString, errorMessage, (), (const, override));
    MOCK_METHOD(void, start, (), (override));
};

struct MockInstallation : SelfUpdateInstallation
{
    MOCK_METHOD(void, start, (QString const&, QString const&), (override));
    MOCK_METHOD(void, restart, (), (override));
    MOCK_METHOD(Status, status, (), (const, override));
    MOCK_METHOD(QString, errorMessage, (), (const, override));
};

class SelfUpdateScreen : public testing::Test
{
protected:
    // Replaces an earlier connector, while the view model stays and keeps what was written to it.
    // A second call within a test therefore acts like reopening the window.
    void openWindow() { connector.emplace(viewModel, check, download, sizeCheck, installation); }

    // The error becomes a std::string so that the string matchers can examine it.
    auto screen() const { return std::tuple{viewModel.title(), viewModel.error().toStdString(), viewModel.progress()}; }

    // Unless a test sets a default, a nice mock returns a value-initialized status, an empty text
    // or a progress of 0, and it accepts calls that no test expects.
    testing::NiceMock<MockCheck> check;
    testing::NiceMock<MockSizeCheck> sizeCheck;
    testing::NiceMock<MockDownload> download;
    testing::NiceMock<MockInstallation> installation;
    SelfUpdateViewModel viewModel;
    // Declared last, so that it is destroyed before the view model and the stages that were handed
    // to it.
    std::optional<SelfUpdateViewModelConnector> connector;
};

TEST_F(SelfUpdateScreen, FollowsTheUpdateAndIgnoresAStageThatIsOver)
{
    openWindow();
    Q_EMIT check.started();
    EXPECT_THAT(screen(), FieldsAre("Searching for the latest update", "", 0));
    Q_EMIT check.updateFound({});
    EXPECT_THAT(screen(), FieldsAre("An update was found", "", 0));
    Q_EMIT sizeCheck.success({});
    EXPECT_THAT(screen(), FieldsAre("Sufficient space available", "", 0));

    // The first progress makes the download the current stage. The late signals of the check may
    // then change neither the title nor upToDate, so 0.5 stays on screen.
    Q_EMIT download.progressChanged(0.5F);
    Q_EMIT check.failed("late");
    Q_EMIT check.upToDate();
    EXPECT_THAT(screen(), FieldsAre("Downloading the latest update", "", 0.5F));
    EXPECT_FALSE(viewModel.upToDate());

    // Success fills the progress from 0.5 to 1, and the installation leaves it there.
    Q_EMIT download.succeeded({}, {});
    EXPECT_THAT(screen(), FieldsAre("Update download successful", "", 1));
    Q_EMIT installation.started();
    EXPECT_THAT(screen(), FieldsAre("Installing the update", "", 1));
}

TEST_F(SelfUpdateScreen, NeverShowsAFailureWithoutAText)
{
    auto const advice = StartsWith("Please check your internet connection");
    openWindow();

    // A given reason is followed by the general advice. With no reason, the advice stands alone
    // and still carries its two links.
    Q_EMIT check.failed("No installer.");
    EXPECT_THAT(screen(), FieldsAre("No compatible update found", StartsWith("No installer. Please check"), 0));
    Q_EMIT check.failed();
    EXPECT_THAT(screen(), FieldsAre("No compatible update found", advice, 0));
    EXPECT_EQ(viewModel.error().count("<a href=\"https://"), 2);

    Q_EMIT sizeCheck.failure();
    EXPECT_THAT(screen(), FieldsAre("Insufficient diskspace detected", advice, 0));
    Q_EMIT download.failed();
    EXPECT_THAT(screen(), FieldsAre("Failed to download the latest update", advice, 0));

    // An installation failure shows its reason without the connection advice, and has a fallback
    // text of its own.
    Q_EMIT installation.failed("No room.");
    EXPECT_THAT(screen(), FieldsAre("Failed to install the update", "No room.", 0));
    Q_EMIT installation.failed();
    EXPECT_THAT(screen(), FieldsAre("Failed to install the update", StartsWith("Sorry, this should not"), 0));
}

TEST_F(SelfUpdateScreen, ShowsTheReasonOfEachStageAsItStands)
{
    // A volume's name, or what a tool said.
    QString const reason =
        R"(Not enough space on <img src="http://attacker.example/x.png"> & <a href="http://x">y</a>.)";
    std::vector<std::function<void()>> const failures{
        [&] { Q_EMIT check.failed(reason); },
        [&] { Q_EMIT sizeCheck.failure(reason); },
        [&] { Q_EMIT download.failed(reason); },
        [&] { Q_EMIT installation.failed(reason); },
    };
    openWindow();

    for (auto const& fail : failures) {
        fail();
        // The tags and the ampersand of the reason have to come through as characters that can be
        // read, so every stage must escape them before they join the rich text.
        EXPECT_THAT(test::asRead(viewModel.error()).toStdString(), HasSubstr(reason.toStdString()));
    }
}

TEST_F(SelfUpdateScreen, RetriesTheFurthestStageOnTheWorkerThread)
{
    openWindow();
    test::WorkerThread worker{&check, &download, &installation};
    auto const onWorker = [&] { EXPECT_TRUE(worker.isCurrent()); };
    // Five retries yield four calls in this order: check.start twice, then download.start, then
    // installation.restart. An installation that failed is restarted and not started anew.
    testing::InSequence const sequence;
    EXPECT_CALL(check, start).Times(2).WillRepeatedly(onWorker);
    EXPECT_CALL(download, start).WillOnce(onWorker);
    EXPECT_CALL(installation, restart).WillOnce(onWorker);

    viewModel.retry();
    Q_EMIT check.failed();
    viewModel.retry();
    Q_EMIT sizeCheck.failure();
    viewModel.retry();
    Q_EMIT download.failed();
    viewModel.retry();
    Q_EMIT installation.failed();
    viewModel.retry();
    // The calls run on the other thread, so they have to be through before the mocks are verified.
    worker.drain();
}

TEST_F(SelfUpdateScreen, IsLeftWhenTheCheckAfterALackOfSpaceFindsNoUpdate)
{
    openWindow();
    Q_EMIT sizeCheck.failure("No room.");
    Q_EMIT check.started();
    // A check that merely starts does not wipe the lack of space from the screen; only its result
    // moves the window on.
    EXPECT_THAT(screen(), FieldsAre("Insufficient diskspace detected", "No room.", 0));

    Q_EMIT check.upToDate();
    EXPECT_TRUE(viewModel.upToDate());
}

TEST_F(SelfUpdateScreen, CatchesUpWithWhatHappenedBeforeTheWindowExisted)
{
    ON_CALL(check, status).WillByDefault(Return(SelfUpdateCheck::Status::UpToDate));
    openWindow();
    EXPECT_TRUE(viewModel.upToDate());

    // The check found an update and the download failed, so the later stage decides what is shown.
    // Reopening also has to take back the upToDate left by the first window.
    ON_CALL(check, status).WillByDefault(Return(SelfUpdateCheck::Status::UpdateFound));
    ON_CALL(download, status).WillByDefault(Return(ISelfUpdateDownload::Status::Failed));
    ON_CALL(download, errorMessage).WillByDefault(Return("Offline."));
    openWindow();
    EXPECT_THAT(screen(), FieldsAre("Failed to download the latest update", "Offline.", 0));
    EXPECT_FALSE(viewModel.upToDate());

    // The download still reports its failure, yet the installation comes after it and wins.
    ON_CALL(installation, status).WillByDefault(Return(SelfUpdateInstallation::Status::Installing));
    openWindow();
    EXPECT_THAT(screen(), FieldsAre("Installing the update", "", 1));
}

} // namespace
} // namespace qv::cloud::client
