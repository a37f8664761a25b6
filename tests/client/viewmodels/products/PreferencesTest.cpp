/*
 * Ties the preferences view model to a configuration on a worker thread, a telemetry consent and a
 * log, and checks what passes between them. A change on either side reaches the other through
 * queued signals, so the tests call exchange() before they compare the two. Download folders get
 * extra attention: a folder that other users could tamper with is refused, the old one stays, and
 * one log message gives the reason. The last tests cover writes that cross with the
 * configuration's own answers.
 */
#include "client/viewmodels/preferences/PreferencesViewModelConnector.h"

#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/common/LogModel.h"
#include "client/viewmodels/preferences/PreferencesViewModel.h"
#include "platform/Root.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/VolumeWithoutOwners.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/WorkerThread.h"
#include "uret/application/Telemetry.h"

#include <QSignalSpy>

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

// Keeps the consent in a plain flag that a test can read, and ignores the events.
struct Consent : Telemetry
{
    void setEnabled(bool value) override { enabled = value; }
    bool isEnabled() const override { return enabled; }
    void log(InstallationEvent const&) override {}
    void log(RelocationEvent const&) override {}
    void log(BatchRelocationEvent const&) override {}
    void log(UsageStatistics const&) override {}

    bool enabled = true;
};

class Preferences : public testing::Test
{
protected:
    /// One trip to the configuration and back.
    void exchange()
    {
        // The order matters. Draining lets the worker store what the view model has sent and post
        // its answers; processing events then delivers those answers to this thread. The other way
        // round, the answers would still be waiting when the test compares.
        worker.drain();
        QCoreApplication::processEvents();
    }

    Configuration configuration;
    Consent consent;
    LogModel log;
    PreferencesViewModel viewModel;
    test::WorkerThread worker{&configuration};
};

TEST_F(Preferences, BindsEachSettingInItsDirections)
{
    struct Case
    {
        char const* name;
        QVariant first;
        QVariant second;
        // False for settings that are shown but not written back: the view model may change, while
        // the configuration keeps its value.
        bool isStored = true;
    };
    QUrl const here = QUrl::fromLocalFile("/here");
    QUrl const there = QUrl::fromLocalFile("/there");
    std::initializer_list<Case> const cases{
        {"downloadLocation", here, there},
        {"appLocation", here, there},
        {"contentLocation", here, there},
        {"vstLocation", here, there, false},
        {"vst64Location", here, there, false},
        {"hideWelcomeScreen", true, false},
        {"firstInstallationConfirmed", true, false},
        {"listViewStyle", 1, 0},
        {"lastLoggedInUsername", "ann", "bob"},
        {"additionalOwnedUpids", "a", "b"},
    };
    for (auto const& c : cases) {
        // Set before the connector exists, so the first comparison below proves that the connector
        // copies the present values and does not wait for a change.
        configuration.setProperty(c.name, c.first);
    }
    PreferencesViewModelConnector const connector{viewModel, configuration, consent, log};

    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const shown = [&] { return viewModel.property(c.name); };
        EXPECT_EQ(shown(), c.first);

        // The configuration belongs to the worker thread, so it is changed there, as it would be
        // by code running on that thread.
        worker.run([&] { configuration.setProperty(c.name, c.second); });
        exchange();
        EXPECT_EQ(shown(), c.second);

        viewModel.setProperty(c.name, c.first);
        exchange();
        EXPECT_EQ(shown(), c.first);
        // For "vstLocation" the view model is back at "/here" by now, but the configuration still
        // holds "/there" from the step before. A stored setting such as "appLocation" is "/here"
        // on both sides.
        EXPECT_EQ(configuration.property(c.name), c.isStored ? c.first : c.second);
    }
}

TEST_F(Preferences, KeepsTheDownloadFolderWhenTheChosenOneIsOpenToOthersAndSaysWhy)
{
    test::TemporaryRoot const root;
    auto const shared = root / "Shared";
    boost::filesystem::create_directory(shared);
    // Everyone may write here, but the sticky bit keeps users from removing or renaming each
    // other's entries. Others can still add files, and that alone is enough for a refusal.
    boost::filesystem::permissions(shared, boost::filesystem::perms(01777));
    auto const own = toQUrl(root.path());
    configuration.setDownloadLocation(own);
    PreferencesViewModelConnector const connector{viewModel, configuration, consent, log};
    QSignalSpy const told(&log, &LogModel::logged);

    viewModel.setProperty("downloadLocation", toQUrl(shared));
    exchange();

    EXPECT_EQ(configuration.downloadLocation(), own);
    // The view model had already taken the refused folder, so it has to be set back to the one
    // that the configuration kept.
    EXPECT_EQ(viewModel.downloadLocation(), own);
    ASSERT_EQ(told.size(), 1);
    auto const message = told.front().front().value<LogMessage>();
    EXPECT_EQ(message.title, "Download folder not changed");
    EXPECT_EQ(message.text.toStdString(),
              "Portavo does not download into " + shared.string()
                  + ", because others may add files to it. Choose a folder that only you may change, such as your "
                    "Downloads folder.");
}

TEST_F(Preferences, PointsToNoOtherFolderWhenTheDownloadsFolderItselfIsRefused)
{
    test::TemporaryRoot const root;
    auto const downloads = platform::standardFolder(platform::StandardFolder::UserDownloads);
    auto const home = downloads.parent_path();
    boost::filesystem::create_directories(downloads);
    // The parent is open to everyone and has no sticky bit, so another user could rename the
    // download folder and put a different one in its place. The folder's own permissions do not
    // help against that.
    boost::filesystem::permissions(home, boost::filesystem::perms(0777));
    PreferencesViewModelConnector const connector{viewModel, configuration, consent, log};
    QSignalSpy const told(&log, &LogModel::logged);

    viewModel.setProperty("downloadLocation", toQUrl(downloads));
    exchange();

    ASSERT_EQ(told.size(), 1);
    // This text names the parent as the cause and, unlike the one for a shared folder, does not
    // suggest the Downloads folder, which is the very folder being refused.
    EXPECT_EQ(told.front().front().value<LogMessage>().text.toStdString(),
              "Portavo does not download into " + downloads.string() + ", because others may write in " + home.string()
                  + ", which holds it, and so put another folder in its place. Choose a folder that only you may "
                    "change.");
}

TEST_F(Preferences, TakesADownloadFolderOnADriveThatKeepsNoOwners)
{
    test::TemporaryRoot const root;
    constexpr unsigned unknownUser = 4321;
    // The volume reports an owner unknown to the system and mode 0777 for its contents. By
    // permissions alone it would look open to others, yet a folder on it must be accepted.
    test::VolumeWithoutOwners const drive(root / "Volumes/USB", unknownUser, 0777);
    // Such a volume cannot be set up everywhere; the test is then skipped with the reason instead
    // of failing.
    if (drive.unavailable()) {
        GTEST_SKIP() << *drive.unavailable();
    }
    drive.makeFolder("Downloads");
    auto const chosen = toQUrl(root / "Volumes/USB/Downloads");
    PreferencesViewModelConnector const connector{viewModel, configuration, consent, log};
    QSignalSpy const told(&log, &LogModel::logged);

    viewModel.setProperty("downloadLocation", chosen);
    exchange();

    EXPECT_EQ(configuration.downloadLocation(), chosen);
    EXPECT_EQ(told.size(), 0);
}

TEST_F(Preferences, ShowsAndChangesTheConsentToUsageData)
{
    PreferencesViewModelConnector const connector{viewModel, configuration, consent, log};
    EXPECT_TRUE(viewModel.usageDataEnabled());

    viewModel.setUsageDataEnabled(false);
    // No exchange is needed, because the consent does not live on the worker thread and is written
    // directly.
    EXPECT_FALSE(consent.enabled);
}

TEST_F(Preferences, TwoQuickWritesSettleOnTheSecond)
{
    PreferencesViewModelConnector const connector{viewModel, configuration, consent, log};
    QSignalSpy stored(&configuration, &Configuration::additionalOwnedUpidsChanged);

    viewModel.setAdditionalOwnedUpids("a");
    viewModel.setAdditionalOwnedUpids("ab");
    // Both writes are sent before any answer returns. The answer to "a" then meets a view model
    // that already holds "ab". If it were shown and written back, the two values could chase each
    // other, so several trips are made to let such an echo surface.
    for (int trip = 0; trip < 3; ++trip) {
        exchange();
    }

    // Exactly one change for each write: no echo was stored as a third.
    EXPECT_EQ(stored.size(), 2);
    EXPECT_EQ(configuration.additionalOwnedUpids(), "ab");
    EXPECT_EQ(viewModel.additionalOwnedUpids(), "ab");
}

TEST_F(Preferences, StoresWhatTheWindowWritesInAnswerToAChange)
{
    PreferencesViewModelConnector const connector{viewModel, configuration, consent, log};
    // Plays a window that corrects a value while it is being shown. The write happens inside the
    // connector's own update, so a connector that ignored writes during an update would lose it.
    QObject::connect(&viewModel, &PreferencesViewModel::lastLoggedInUsernameChanged,
                     [this](QString const& name) { viewModel.setLastLoggedInUsername(name.trimmed()); });

    worker.run([this] { configuration.setLastLoggedInUsername(" ann "); });
    // The first trip shows " ann " and queues the trimmed name as the reply; the second carries
    // "ann" to the configuration.
    exchange();
    exchange();

    EXPECT_EQ(configuration.lastLoggedInUsername(), "ann");
}

} // namespace
} // namespace qv::cloud::client
