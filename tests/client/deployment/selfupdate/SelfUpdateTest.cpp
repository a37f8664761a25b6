/*
 * Takes the self-update through its stages on a temporary root: the size check, the download with
 * aria2c and the hand-over to a separate updater process. Success of one stage starts the next,
 * and the installation places installer and updater in a fresh temporary folder, starts the
 * updater and asks the application to quit. Tests of a successful hand-over may run the event loop
 * until that quit, then wait for what the updater writes. The last tests replace the download
 * itself by one that emits chosen reports.
 */
#include "client/cloud/api/HalvexApi.h"
#include "client/cloud/selfupdate/ApiSelfUpdateCheck.h"
#include "client/common/ClientVersion.h"
#include "client/common/FileLocations.h"
#include "client/common/SystemQueries.h"
#include "client/deployment/download/Aria2DownloadHandleFactory.h"
#include "client/deployment/selfupdate/RealSelfUpdateDownloadSizeCheck.h"
#include "client/deployment/selfupdate/RealSelfUpdateInstallation.h"
#include "client/deployment/selfupdate/SelfUpdateDownload.h"
#include "client/deployment/selfupdate/SelfUpdateLocations.h"
#include "libs/commons/CatalogueConstants.h"
#include "libs/httptransport/Transport.h"
#include "platform/Bundle.h"
#include "platform/TemporaryFolderSweep.h"
#include "platform/files/Files.h"
#include "tests/support/Files.h"
#include "tests/support/client/CloudConfiguration.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/cloud/StrictCloud.h"
#include "tests/support/qt/CapturedLog.h"
#include "tests/support/qt/Events.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/tools/RootWithTools.h"
#include "uret/application/EventLoggers.h"

#include <QSignalSpy>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <string>

namespace qv::cloud::client {
namespace {

using namespace testing;
using boost::filesystem::path;
using Logged = DownloadEventLogger::State;
using Event = Telemetry::InstallationEvent;

struct RecordingLogger final : DownloadEventLogger
{
    // These details are dropped, as the tests compare only the sequence of states and reasons.
    void update(QString const&, QString const&, std::uint64_t, Event::InstallerType, Event::InstallationType,
                Event::Source) override
    {
    }
    void log(State state, QString const& reason) override { entries.emplace_back(state, reason); }

    std::vector<std::pair<State, QString>> entries;
};

std::ptrdiff_t temporaryFoldersIn(path const& folder)
{
    // The empty braces become the end iterator. The running program's own folder is counted too,
    // so a test that leaves nothing behind finds 1.
    return std::count_if(boost::filesystem::directory_iterator(folder), {},
                         [](auto const& entry) { return entry.path().filename().string().starts_with("Portavo-"); });
}

/// The application runs from a bundle that carries the stand-in updater.
class SelfUpdate : public Test
{
protected:
    SelfUpdate()
    {
        // This setting is static and outlives the fixture, so the destructor has to take it back;
        // otherwise the next test would see a bundle in a root that is gone.
        platform::overrideApplicationBundle(bundle);
        create_directories(updater.parent_path());
        // Three steps up from the program, past MacOS and Contents, lead to the bundle that is to
        // be copied.
        auto const built = path(PROGRAM_STANDIN_UPDATER).parent_path().parent_path().parent_path();
        EXPECT_TRUE(platform::copyDirectory(built, updater));
    }

    ~SelfUpdate() override { platform::overrideApplicationBundle(std::nullopt); }

    // The updater is a process of its own and may write its record after the application's event
    // loop has ended, hence the wait. The record is parsed as soon as it exists, so it has to
    // appear complete.
    nlohmann::json awaitHandOver() const
    {
        auto const record = root / "var/log/updater.json";
        EXPECT_TRUE(test::waitUntil([&] { return exists(record); }));
        return nlohmann::json::parse(test::readFile(record));
    }

    /// Takes no room itself.
    path writeHugeFile(path const& file) const
    {
        // The file is as long as the whole volume is large, so it cannot fit however much is free.
        // Only its length is set; no data is written.
        resize_file(test::writeFile(file, ""), space(root.path()).capacity);
        return file;
    }

    // Comes first because the bundle and updater paths are initialised from it.
    test::RootWithTools root;
    path bundle = root / "Applications/Portavo.app";
    path updater = bundle / "Contents/Resources/Portavo Updater.app";
    path downloads = toBoostFilesystemPath(standardDownloadLocation());
    RecordingLogger logger;
};

TEST_F(SelfUpdate, TheSizeCheckExplainsOnlyALackOfSpace)
{
    struct Case
    {
        std::uint64_t size;
        path folder;
        QString reason;
        std::string message;
    };
    // Only the first row expects a message for the user; the other two expect an empty one, while
    // the log gets a reason in all three.
    std::array const cases{
        Case{space(root.path()).capacity, downloads, "Insufficient diskspace", "Not enough space on volume .+"},
        Case{0, downloads, "Installer has a size of 0 Bytes", ""},
        Case{1, root / "missing", "StorageInfo invalid", ""},
    };
    // One check serves all rows, which shows that it can be started again after a failure.
    RealSelfUpdateDownloadSizeCheck check(logger);
    QSignalSpy const success(&check, &SelfUpdateDownloadSizeCheck::success);
    QSignalSpy failure(&check, &SelfUpdateDownloadSizeCheck::failure);

    for (auto const& row : cases) {
        SCOPED_TRACE(row.reason.toStdString());
        ProductDownloadInfo info;
        info.file.size = row.size;
        check.start(info, toQString(row.folder));

        ASSERT_EQ(failure.size(), 1);
        // Taking the signal out empties the spy, so each row finds exactly one. An empty message
        // gives the pattern "^$", which matches nothing but an empty text.
        EXPECT_THAT(failure.takeFirst().at(0).toString().toStdString(), MatchesRegex("^" + row.message + "$"));
        EXPECT_THAT(logger.entries.back(), Pair(Logged::Failed, row.reason));
    }
    EXPECT_TRUE(success.isEmpty());
}

TEST_F(SelfUpdate, AProgramOutsideABundleStartsButCannotUpdate)
{
    platform::overrideApplicationBundle(std::nullopt);

    RealSelfUpdateDownloadSizeCheck(logger).start({}, toQString(downloads));

    // With no bundle, the install path falls back to the program's own folder. There is no updater
    // to measure either, so its size counts as 0 and the update is refused.
    EXPECT_EQ(SelfUpdateLocations::installPath(), QCoreApplication::applicationDirPath());
    EXPECT_THAT(logger.entries, ElementsAre(Pair(Logged::Failed, "Helper tool has a size of 0 Bytes")));
}

TEST_F(SelfUpdate, TheHandOverHappensOnceFromAFolderOfItsOwnThatOutlivesTheRun)
{
    // The space and the umlaut must come through to the updater unchanged.
    auto const installer = test::writeFile(downloads / "Portavo für Mac.dmg", "image");
    RealSelfUpdateInstallation installation;
    QSignalSpy const started(&installation, &SelfUpdateInstallation::started);

    installation.start(toQString(installer), "1.14.0.0");
    installation.start(toQString(installer), "2.0.0.0");
    installation.restart();

    // Has to hold before the event loop is entered, since without a hand-over nothing would end
    // the loop.
    ASSERT_EQ(installation.status(), SelfUpdateInstallation::Status::Installing);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(started.size(), 1);
    auto const handOver = awaitHandOver();
    path const handed = handOver.value("installer", "");
    auto const folder = handed.parent_path();
    // The whole record is compared, so an additional key would fail as well.
    EXPECT_EQ(handOver, (nlohmann::json{{"pid", QCoreApplication::applicationPid()},
                                        {"installer", (folder / installer.filename()).string()},
                                        {"bundle", bundle.string()},
                                        {"version", "1.14.0.0"}}));
    EXPECT_EQ(folder.parent_path(), root / "tmp");
    EXPECT_NE(folder, platform::temporaryFolder()) << "the run's own folder goes as the application ends";
    // Only the owner may enter the folder. The status is that of the entry itself, not of the
    // target of a link.
    EXPECT_EQ(boost::filesystem::symlink_status(folder).permissions(), boost::filesystem::owner_all);
    EXPECT_TRUE(exists(folder / "Portavo Updater.app/Contents/MacOS/Portavo Updater"));
    EXPECT_EQ(test::readFile(handed), "image");
}

/// The updater holds the lock of the folder that it is handed, as a later start would ask.
bool isHeld(path const& folder)
{
    // A lock of this kind belongs to the open file, not to the process, so opening the folder anew
    // is what makes a lock held elsewhere show as a conflict.
    platform::FileDescriptor const opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Does not wait for the lock. If it is free, it is taken for a moment and dropped as the
    // descriptor closes. A folder that cannot be opened counts as not held.
    return opened && ::flock(opened.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

/// The updater notes which folder it got as its descriptor 3 and works until it is told that it is done.
TEST_F(SelfUpdate, NoLaterStartRemovesTheFolderThatTheUpdaterHolds)
{
    auto const installer = test::writeFile(downloads / "Portavo.dmg", "image");
    auto const done = root / "done";
    // Reading from this pipe keeps the script running until the test writes to it.
    ASSERT_EQ(::mkfifo(done.c_str(), 0600), 0);
    test::writeFile(updater / "Contents/MacOS/Portavo Updater", R"(#!/bin/sh
exec >/dev/null 2>&1
readlink /proc/$$/fd/3 >"$PORTAVO_ROOT/holds.new" && mv "$PORTAVO_ROOT/holds.new" "$PORTAVO_ROOT/holds"
read line <"$PORTAVO_ROOT/done"
)");
    // The script must be executable to be started in the place of the program.
    permissions(updater / "Contents/MacOS/Portavo Updater", boost::filesystem::owner_all);
    path handed;
    {
        // The installation is destroyed at the end of this block, so that the sweep below meets a
        // lock kept by the updater alone.
        RealSelfUpdateInstallation installation;
        installation.start(toQString(installer), "1.14.0.0");
        ASSERT_EQ(QCoreApplication::exec(), 0);
        ASSERT_TRUE(test::waitUntil([&] { return exists(root / "holds"); }));
        // The output of readlink ends in a newline, which is not part of the path.
        handed = test::readFile(root / "holds").substr(0, test::readFile(root / "holds").find('\n'));
    }
    EXPECT_EQ(path(handed).parent_path(), root / "tmp");
    EXPECT_TRUE(exists(path(handed) / "Portavo.dmg"));

    platform::removeTemporaryFoldersOfEndedRuns();
    EXPECT_TRUE(exists(path(handed) / "Portavo.dmg")) << "the updater is still at work";

    // Opening the pipe waits for the script to open its end. The line completes its read, the
    // script ends, and its descriptor 3 closes, which releases the lock.
    std::ofstream(done.string()) << "done\n";
    // The process ends in its own time; a sweep before the lock is free would leave the folder in
    // place.
    ASSERT_TRUE(test::waitUntil([&] { return !isHeld(handed); }));
    platform::removeTemporaryFoldersOfEndedRuns();
    EXPECT_FALSE(exists(handed)) << "the updater has ended";
    EXPECT_EQ(temporaryFoldersIn(root / "tmp"), 1) << "only the run's own";
}

/// Another user may write in the download folder, and puts a file of theirs in the place of the installer that aria2c
/// checked, before or after the hand-over.
TEST_F(SelfUpdate, HandsTheUpdaterNoInstallerThatAnotherUserCouldHaveChanged)
{
    constexpr uid_t anotherUser = 65534;
    auto const shared = root / "Users/Shared/Downloads";
    create_directories(shared);
    // Everyone may create files here, but the sticky bit keeps users from removing or renaming
    // each other's.
    permissions(shared, boost::filesystem::perms(01777));
    auto const installer = shared / "Portavo.dmg";
    auto const theirs = test::writeFile(root / "theirs.dmg", "theirs");
    // Giving a file to another user needs the privilege to do so, so the test has to run with it,
    // usually as root.
    ASSERT_EQ(::chown(theirs.c_str(), anotherUser, anotherUser), 0);
    // Needs the place to be free, because copy_file does not overwrite an existing file.
    auto const plantTheirFile = [&] {
        copy_file(theirs, installer);
        ASSERT_EQ(::chown(installer.c_str(), anotherUser, anotherUser), 0);
    };
    struct Case
    {
        char const* what;
        std::function<void()> replace;
    };
    // The third case has the right owner, so checking ownership alone would not be enough: the
    // mode 0666 lets others write.
    std::vector<Case> const cases{
        {"their own file", plantTheirFile},
        {"a link to their file", [&] { create_symlink(theirs, installer); }},
        {"our file, which they may write to",
         [&] {
             test::writeFile(installer, "theirs");
             permissions(installer, boost::filesystem::perms(0666));
         }},
    };
    for (auto const& [what, replace] : cases) {
        SCOPED_TRACE(what);
        // Clears what the previous case left. For a link this removes the link and not the file
        // that it points to.
        remove(installer);
        replace();
        RealSelfUpdateInstallation installation;
        QSignalSpy const quit(&installation, &SelfUpdateInstallation::quit);

        installation.start(toQString(installer), "1.14.0.0");

        EXPECT_EQ(installation.status(), SelfUpdateInstallation::Status::Failed);
        EXPECT_TRUE(quit.isEmpty());
        // A refused installer must not leave a half-filled folder behind.
        EXPECT_EQ(temporaryFoldersIn(root / "tmp"), 1) << "only the run's own";
    }

    remove(installer);
    // The same shared folder is accepted once the file is our own and not open to others, so it is
    // the file that decides.
    test::writeFile(installer, "image");
    RealSelfUpdateInstallation installation;
    installation.start(toQString(installer), "1.14.0.0");
    ASSERT_EQ(QCoreApplication::exec(), 0);
    // The swap comes after the hand-over. The updater must still find "image", which it does
    // because its file is outside the shared folder.
    remove(installer);
    plantTheirFile();
    path const handed = awaitHandOver().value("installer", "");
    EXPECT_NE(handed.parent_path(), shared);
    EXPECT_EQ(test::readFile(handed), "image");
}

TEST_F(SelfUpdate, AFailedHandOverDoesNotQuitAndCanBeRepeated)
{
    auto const installer = toQString(test::writeFile(downloads / "Portavo.dmg", "image"));
    auto const open = root / "usr/bin/open";
    RealSelfUpdateInstallation installation;
    QSignalSpy const quit(&installation, &SelfUpdateInstallation::quit);
    std::vector<std::string> failures;
    // Status and message must already be set when the signal is emitted, so that a receiver can
    // read them.
    QObject::connect(&installation, &SelfUpdateInstallation::failed, [&](QString const& message) {
        EXPECT_EQ(installation.status(), SelfUpdateInstallation::Status::Failed);
        EXPECT_EQ(installation.errorMessage(), message);
        failures.push_back(message.toStdString());
    });

    // Five failures in a row: a file larger than the free space, a missing file, a path that runs
    // through a file, a missing updater and a missing "open" tool. Only the first has a message to
    // show.
    installation.start(toQString(writeHugeFile(downloads / "Huge.dmg")), "1.14.0.0");
    installation.start(toQString(downloads / "Missing.dmg"), "1.14.0.0");
    installation.start(installer + "/not a folder", "1.14.0.0");
    rename(updater, root / "aside");
    installation.start(installer, "1.14.0.0");
    rename(root / "aside", updater);
    rename(open, root / "aside");
    // Repeats the last start, with its installer and version. The updater is back by now, so what
    // fails is the launch without "open".
    installation.restart();
    rename(root / "aside", open);

    EXPECT_THAT(failures, ElementsAre(StartsWith("Not enough space on volume"), "", "", "", ""));
    EXPECT_TRUE(quit.isEmpty());

    // With the tool in place the same restart succeeds, and the quit is signalled before the call
    // returns.
    installation.restart();
    EXPECT_EQ(quit.size(), 1);
    path const handed = awaitHandOver().value("installer", "");
    EXPECT_EQ(handed.filename(), "Portavo.dmg");
    EXPECT_EQ(test::readFile(handed), "image");
    EXPECT_EQ(temporaryFoldersIn(root / "tmp"), 2) << "the run's and the one handed over, none of the failures";
}

/// The cloud offers version 1.14.0, which aria2c is to fetch.
class SelfUpdateFromTheCloud : public SelfUpdate
{
protected:
    SelfUpdateFromTheCloud()
    {
        registerCloudMetaTypes();
        // Must precede the search for an update, which already asks this cloud.
        test::pointAtCloud(configuration, cloud);
        download.setProductDownloadInfo(update = findUpdate());
        download.setDownloadDir(toQUrl(downloads));
    }

    // The answer arrives through the event loop, so events are processed until a URL is there. If
    // none comes, the expectation fails and an empty result is returned.
    ProductDownloadInfo findUpdate()
    {
        ApiSelfUpdateCheck check(api, commons::s_clientUpid, s_clientVersion, platformAsSdkPlatform(),
                                 osVersionAsVersionNumber());
        ProductDownloadInfo found;
        QObject::connect(&check, &SelfUpdateCheck::updateFound, [&](auto const& info) { found = info; });
        check.start();
        EXPECT_TRUE(test::processEventsUntil([&] { return !found.file.url.empty(); }));
        return found;
    }

    test::StrictCloud cloud;
    // Published while the members are being built, so it is on offer when the constructor's body
    // looks for an update.
    standins::catalogue::Artifact published = cloud.catalogue().publish(commons::s_clientUpid, {.version = {1, 14, 0}});
    Configuration configuration;
    HalvexApi api{configuration, cloud.transport()};
    // No test here expects a call on it, so a download that used it would fail.
    StrictMock<MockEasyPAL> pal;
    Aria2DownloadHandleFactory factory;
    SelfUpdateDownload download{api, pal, SystemTemporaryPath::path(), logger, factory};
    ProductDownloadInfo update;
};

TEST_F(SelfUpdateFromTheCloud, ReachesTheUpdaterOnTheSecondTry)
{
    RealSelfUpdateDownloadSizeCheck sizeCheck(logger);
    RealSelfUpdateInstallation installation;
    QObject::connect(&sizeCheck, &SelfUpdateDownloadSizeCheck::success, &download, &ISelfUpdateDownload::start);
    QObject::connect(&download, &ISelfUpdateDownload::succeeded, &installation, &SelfUpdateInstallation::start);
    // A start during the download is ignored.
    QObject::connect(&download, &ISelfUpdateDownload::statusChanged, [&](ISelfUpdateDownload::Status status) {
        if (status == ISelfUpdateDownload::Status::Downloading) {
            download.start();
        }
    });
    QSignalSpy const failed(&download, &ISelfUpdateDownload::failed);
    // Fails one request only; the second try gets through.
    cloud.faults().add({.path = "/v1/download", .times = 1, .status = 500});

    // Runs the whole first try: the download starts from the success signal and has failed by the
    // time this returns.
    sizeCheck.start(update, toQString(downloads));
    EXPECT_EQ(download.status(), ISelfUpdateDownload::Status::Failed);
    EXPECT_EQ(download.errorMessage(), "Could not reach the download server. Are you connected to the internet?");
    EXPECT_EQ(failed.size(), 1);

    download.start();
    ASSERT_EQ(download.status(), ISelfUpdateDownload::Status::Succeeded);
    EXPECT_EQ(download.progress(), 1.0F);
    // Each try logs that it was queued and started before it asks for the metalink file, so the
    // failure comes third. The starts made during the downloads leave no entries of their own.
    EXPECT_THAT(logger.entries, ElementsAre(Key(Logged::Enqueued), Key(Logged::Started),
                                            Pair(Logged::Failed, "API: could not get metalink file"),
                                            Key(Logged::Enqueued), Key(Logged::Started), Pair(Logged::Succeeded, "")));

    auto const handOver = awaitHandOver();
    EXPECT_EQ(handOver.value("version", ""), "1.14.0.0");
    // The updater's file must match, byte for byte, the package that the cloud published.
    EXPECT_EQ(test::readFile(handOver.value("installer", "")),
              test::readFile(cloud.catalogue().packageFile(update.downloadId).path));
}

TEST_F(SelfUpdateFromTheCloud, QuittingEndsADownloadThatWouldWaitForEver)
{
    // The server falls silent after one byte, so the transfer would not finish by itself.
    cloud.faults().add({.path = "/files/", .stallAfterBytes = 1});
    // The start below blocks its thread until the download ends, so the call that ends it has to
    // come from another one. It waits for a first file in the folder, to be sure that the transfer
    // has begun.
    auto quitting = std::async(std::launch::async, [&] {
        EXPECT_TRUE(test::waitUntil([&] { return !is_empty(downloads); }));
        download.pauseForQuit();
    });

    download.start();

    // Joins the other thread and passes on an exception from it.
    quitting.get();
    // Ending for a quit is neither a failure nor a success in the log.
    EXPECT_THAT(logger.entries, ElementsAre(Key(Logged::Enqueued), Key(Logged::Started)));
}

TEST_F(SelfUpdateFromTheCloud, QuittingAlsoEndsADownloadThatHasYetToStart)
{
    // The request is remembered: the later start is still logged as queued and started, but
    // returns without fetching anything.
    download.pauseForQuit();

    download.start();

    EXPECT_TRUE(is_empty(downloads));
    EXPECT_THAT(logger.entries, ElementsAre(Key(Logged::Enqueued), Key(Logged::Started)));
}

/// Notes the proxy that it is given, and makes downloads that report what aria2c will not on demand.
struct OddReportsFactory final : IDownloadHandleFactory
{
    struct OddReports final : Download
    {
        // The empty ID is this download's own, the random one a stranger's. Its own reports are 1
        // of 4 twice, then 0 of 0; the stranger's progress, error and success must all be ignored.
        void start() override
        {
            commons::DownloadID const other{commons::randomUuid().bytes};
            Q_EMIT progress({}, 1, 4);
            Q_EMIT progress({}, 1, 4);
            Q_EMIT progress({}, 0, 0);
            Q_EMIT progress(other, 1, 2);
            Q_EMIT error(other, makeError("Not ours"));
            Q_EMIT success(other, "Not ours");
        }
        void pause() override {}
        void cancel() override {}
        commons::DownloadID downloadId() const override { return {}; }
        void setDownloadId(commons::DownloadID const&) override {}
        void setMetalinkURL(std::string const&) override {}
    };

    std::unique_ptr<Download> create(HalvexApi&, IEasyPAL&, commons::DownloadID const&, DownloadLocationProvider,
                                     path const&, QString const& givenProxy) const override
    {
        proxy = givenProxy;
        return std::make_unique<OddReports>();
    }

    // Mutable because the const create() records the proxy in it.
    mutable QString proxy;
};

// Needs no cloud, because the factory's downloads emit their reports without any transfer.
class SelfUpdateDownloadReports : public Test
{
protected:
    Configuration configuration;
    httptransport::Transport transport;
    HalvexApi api{configuration, transport};
    StrictMock<MockEasyPAL> pal;
    RecordingLogger logger;
    OddReportsFactory factory;
    SelfUpdateDownload download{api, pal, {}, logger, factory};
};

TEST_F(SelfUpdateDownloadReports, OnlyItsOwnProgressAndNeverDividesByZero)
{
    std::vector<float> fractions;
    QObject::connect(&download, &ISelfUpdateDownload::progressChanged,
                     [&](float value) { fractions.push_back(value); });

    download.start();

    // The repeated 0.25 is signalled once, 0 of 0 becomes 0, and the stranger's 0.5 does not
    // appear.
    EXPECT_THAT(fractions, ElementsAre(0.25F, 0.0F));
    // The foreign error and success have not ended the download.
    EXPECT_EQ(download.status(), ISelfUpdateDownload::Status::Downloading);
}

TEST_F(SelfUpdateDownloadReports, TheProxyWithoutItsPasswordButUsesItWhole)
{
    // Debug output has to be on, or the proxy lines would not reach the captured log.
    QLoggingCategory::setFilterRules("default.debug=true");
    test::CapturedLog const log;

    download.setProxySettings("ann:secret@proxy:3128");
    // The password itself contains "@" and "/", so the part to hide runs up to the last "@".
    // Cutting at the first would leave "b/secret" in the log.
    download.setProxySettings("http://ann:a@b/secret@proxy:8080");
    download.start();

    // The opening quotes are part of the search, which shows that nothing stands before the host
    // or the scheme.
    EXPECT_THAT(log.text(), AllOf(HasSubstr("\"proxy:3128"), HasSubstr("\"http://proxy:8080"), Not(HasSubstr("ann")),
                                  Not(HasSubstr("secret"))));
    // The later setting wins and reaches the factory with user and password intact.
    EXPECT_EQ(factory.proxy, "http://ann:a@b/secret@proxy:8080");
}

} // namespace
} // namespace qv::cloud::client
