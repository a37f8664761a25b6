/*
 * Runs jobs through a RealInstallerManager and checks its signals, the installations model, the
 * reported errors and the files left behind. The fixture is a template over the installer: most
 * tests script its result, two install real packages. Jobs run on the global thread pool and their
 * results come back through the event loop, so a test has to drain() the queue before it looks at
 * an outcome. The connector carries the queue's signals into the model, while the journal keeps
 * their order.
 */
#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/common/FileLocations.h"
#include "client/deployment/installation/ProductInstallationConnector.h"
#include "client/deployment/installation/RealInstallerManager.h"
#include "client/productstate/MetaTypes.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/installations/ProductReinstallationModel.h"
#include "standins/catalogue/Catalogue.h"
#include "tests/client/deployment/Journal.h"
#include "tests/client/deployment/installation/Jobs.h"
#include "tests/support/Files.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/helper/BlessedHelper.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/tools/RootWithTools.h"

#include <QFile>
#include <QThreadPool>

#include <latch>

namespace qv::cloud::client {
namespace {

using namespace testing;
using installer::InstallationResult;
using installer::RestartState;
using Status = ProductInstallation::Status;

/// Does what the test has put into `script`.
struct ScriptedInstaller
{
    // Static because the queue constructs the installers itself and a test never holds one. It is
    // called on a pool thread and often captures a test's locals by reference, so no job may still
    // run when the test ends.
    static inline std::function<InstallationResult(installer::Configuration const&)> script;

    explicit ScriptedInstaller(installer::Configuration configuration)
        : configuration(std::move(configuration))
    {
    }
    InstallationResult start() const { return script(configuration); }

    installer::Configuration configuration;
};

// `Installer` is what the queue constructs from a configuration and starts for each job.
template <typename Installer>
class QueueTest : public Test
{
protected:
    QueueTest()
    {
        // Qt can pass a signal's arguments from one thread to another only if their types are
        // registered.
        registerCommonMetaTypes();
        registerProductStateMetaTypes();
        // Also replaces the previous test's script, whose captured locals are gone.
        ScriptedInstaller::script = [](auto const&) { return InstallationResult{.succeeded = true}; };

        record(&InstallerManager::enqueued, "enqueued");
        record(&InstallerManager::started, "started");
        record(&InstallerManager::succeeded, "succeeded");
        record(&InstallerManager::failed, "failed");
        journal.record(queue, &InstallerManager::restartRequired, "restart");
        // Keeps the latest error only; after several failures it belongs to the last job.
        QObject::connect(&queue, &InstallerManager::failed,
                         [this](auto const&, Error const& error) { lastError = error; });
    }

    // Serves signals with different parameters, since Qt lets a receiver take fewer arguments than
    // the signal has: the flag of `succeeded` and the error of `failed` are dropped. An entry
    // reads like "started First".
    template <typename Signal>
    void record(Signal signal, std::string const& name)
    {
        QObject::connect(&queue, signal, [this, name](InstallableArtifact const& artifact) {
            journal.add(name + ' ' + artifact.name.toStdString());
        });
    }

    // Puts a real file behind the job, so that a test can see whether the queue deletes it. The
    // content is no package, which is enough for a scripted installer.
    InstallableArtifact downloaded(QString const& name)
    {
        auto artifact = test::job(name);
        artifact.path = toQString(test::writeFile(root / (name.toStdString() + ".pkg"), "no package"));
        return artifact;
    }

    void drain()
    {
        // A timeout of zero only asks whether the pool is idle. Waiting in the pool instead would
        // block this thread, which has to handle the events of the running jobs.
        ASSERT_TRUE(test::processEventsUntil([] { return QThreadPool::globalInstance()->waitForDone(0); }));
        // Delivers what the last job posted just before the pool became idle.
        QCoreApplication::processEvents();
    }

    void install(std::vector<InstallableArtifact> const& artifacts)
    {
        queue.enqueue(artifacts);
        drain();
    }

    // The order matters from here on: the queue and the connector refer to members above them, and
    // being declared later they are destroyed first.
    test::RootWithTools root;
    NiceMock<MockEasyPAL> pal;
    Configuration settings;
    ProductDownloadsModel downloads;
    ProductReinstallationModel reinstallations{downloads};
    ProductInstallationsModel installations;
    test::Journal journal;
    Error lastError;
    std::vector<tracking::installation::StartInstallationEvent> startEvents;
    RealInstallerManager<Installer> queue{pal, settings, SystemTemporaryPath::path(), reinstallations,
                                          [this](auto const& event) { startEvents.push_back(event); }};
    ProductInstallationConnector connector{installations, queue};
};

using InstallerQueueTest = QueueTest<ScriptedInstaller>;
using RealInstallerQueueTest = QueueTest<installer::Installer>;

TEST_F(RealInstallerQueueTest, InstallsAPackageAfterAFileThatIsNone)
{
    test::BlessedHelper const helper;
    standins::catalogue::Catalogue catalogue(root / "cache");
    auto const package = catalogue.artifacts(catalogue.add({.name = "Tool"}).upid).at(0);
    auto const tool = downloaded("Tool");
    // Replaces the placeholder with a package that the real installer accepts.
    test::writeFile(toBoostFilesystemPath(tool.path), test::readFile(catalogue.packageFile(package.id).path));
    auto unknown = test::job("Unknown");
    unknown.path = toQString(test::writeFile(root / "unknown.txt", ""));
    ON_CALL(pal, getProductName).WillByDefault(answer("Tool"));
    // The folder has to exist, or the configuration would use the standard one. The space in its
    // name has to survive the way to the installer.
    create_directories(root / "my applications");
    settings.setAppLocation(toQUrl(root / "my applications"));

    install({unknown, tool});

    // The failed job comes first, which shows that the queue goes on to the next one.
    EXPECT_EQ(installations.get(unknown.upid).status, Status::Failed);
    EXPECT_EQ(installations.get(tool.upid).status, Status::Success);
    EXPECT_TRUE(exists(root / "my applications/Tool/Tool.app"));
    EXPECT_FALSE(QFile::exists(tool.path));
}

TEST_F(RealInstallerQueueTest, InstallsNothingThatALinkLeadsOffItsMediumSinceItWasOffered)
{
    namespace fs = boost::filesystem;
    test::BlessedHelper const helper;
    standins::catalogue::Catalogue catalogue(root / "cache");
    auto const package =
        test::readFile(catalogue.packageFile(catalogue.artifacts(catalogue.add({.name = "Tool"}).upid).at(0).id).path);
    ON_CALL(pal, getProductName).WillByDefault(answer("Tool"));
    auto const applications = root / "my applications";
    create_directories(applications);
    settings.setAppLocation(toQUrl(applications));
    auto const volume = root / "Volumes/Drive";
    test::writeFile(root / "Elsewhere/Tool.pkg", package);
    test::writeFile(volume / "Installers/Tool.pkg", package);
    // Makes the job from a download, as for a product offered from a medium, and records the path
    // at that moment. Each job gets its own random UPID, so the model keeps their states apart.
    auto const fromMedium = [&](std::string const& file) {
        ProductDownload download({}, commons::randomUPID(), ProductDownload::FullProduct, "Tool", {1, 0, 0}, {}, {},
                                 ProductDownload::Complete);
        download.setHasLocalInstallMedia(true);
        download.setInstallMediumPath(toQString(volume));
        download.setActualPathToDownloadedFile(toQString(volume / file));
        return toInstallableArtifact(download, test::job("Tool").eventContext);
    };
    // Offered while the folders were real, or not there at all.
    auto const swapped = fromMedium("Installers/Tool.pkg");
    // Nothing exists at this path yet; the folder appears below, as a link.
    auto const created = fromMedium("Later/Tool.pkg");
    // The real folder is set aside rather than deleted, because the end of the test puts it back.
    fs::rename(volume / "Installers", volume / "Installers.old");
    fs::create_directory_symlink(root / "Elsewhere", volume / "Installers");
    fs::create_directory_symlink(root / "Elsewhere", volume / "Later");

    install({swapped, created});

    auto const notFound =
        QString::fromStdString(installer::Exception(installer::Exception::Type::InstallerNotFound).message());
    // Both jobs show the user the same message as for a missing installer; only the detail of the
    // error mentions the link.
    for (auto const& artifact : {swapped, created}) {
        SCOPED_TRACE(artifact.path.toStdString());
        EXPECT_EQ(installations.get(artifact.upid).status, Status::Failed);
        EXPECT_EQ(installations.get(artifact.upid).error, notFound);
    }
    EXPECT_THAT(lastError.detail.toStdString(), HasSubstr("a link leads off the medium"));
    EXPECT_TRUE(fs::is_empty(applications));
    // The package behind the link must be neither installed nor deleted.
    EXPECT_TRUE(exists(root / "Elsewhere/Tool.pkg"));

    // What still lies on the medium installs as before.
    fs::remove(volume / "Installers");
    // Removing the link above left its target alone, so the real folder can take its old name
    // again.
    fs::rename(volume / "Installers.old", volume / "Installers");
    auto const kept = fromMedium("Installers/Tool.pkg");
    install({kept});
    EXPECT_EQ(installations.get(kept.upid).status, Status::Success);
    EXPECT_TRUE(exists(applications / "Tool/Tool.app"));
    // Unlike a download, a package on a medium stays there after a successful installation.
    EXPECT_TRUE(exists(volume / "Installers/Tool.pkg"));
}

TEST_F(InstallerQueueTest, RunsJobsInTurnAndSkipsOnlyOneThatIsStillWaiting)
{
    auto const first = downloaded("First");
    auto const second = downloaded("Second");
    // Holds the first job inside its installer while this thread examines the running queue. It
    // has to be released before drain(), which would otherwise wait in vain. Once at zero it stays
    // there, so the later jobs pass without waiting.
    std::latch mayEnd(1);
    ScriptedInstaller::script = [&](installer::Configuration const& configuration) {
        configuration.progressCallback(0.5F);
        mayEnd.wait();
        return InstallationResult{.succeeded = true};
    };

    queue.enqueue({first});
    EXPECT_TRUE(queue.isRunning());
    // 0.5 has an exact binary representation, so comparing for equality is reliable here.
    EXPECT_TRUE(test::processEventsUntil([&] { return installations.get(first.upid).progress == 0.5F; }));
    EXPECT_EQ(installations.get(first.upid).status, Status::Active);
    // The second `second` is skipped because the first one is still waiting. `first` is already
    // running, no longer waiting, and so is accepted for another run.
    queue.enqueue({second, second, first});
    EXPECT_EQ(installations.get(second.upid).status, Status::Queued);
    mayEnd.count_down();
    drain();

    EXPECT_THAT(journal.entries(),
                ElementsAre("enqueued First", "started First", "enqueued Second", "enqueued First", "succeeded First",
                            "started Second", "succeeded Second", "started First", "succeeded First"));
    EXPECT_FALSE(queue.isRunning());
    EXPECT_THAT(startEvents, ElementsAre(_, FieldsAre(true, std::nullopt, second.eventContext->installationId), _));
    // The queue works on copies of the job, but they share one event context, so the start time it
    // sets can be read here.
    EXPECT_NE(second.eventContext->installationStartTime.time_since_epoch().count(), 0);
}

TEST_F(InstallerQueueTest, AsksForOneRestartPerRun)
{
    auto restart = RestartState::RestartRequired;
    ScriptedInstaller::script = [&](auto const&) { return InstallationResult{.restart = restart, .succeeded = true}; };
    install({downloaded("First"), downloaded("Second")});
    // Both jobs asked for a restart, yet the signal comes once, after the last of them.
    EXPECT_EQ(journal.entries().back(), "restart");

    // The script refers to this variable, so the next run sees the new value. That run must not
    // repeat the request of the one before, hence a single entry over both.
    restart = RestartState::NoRestart;
    install({downloaded("Third")});
    EXPECT_THAT(journal.entries(), Contains("restart").Times(1));
}

TEST_F(InstallerQueueTest, DeletesOnlyOwnDownloadsAndOnlyWhenAsked)
{
    auto const own = downloaded("Own");
    auto onMedium = downloaded("Medium");
    onMedium.hasLocalInstallMedia = true;
    install({own, onMedium});
    // The queue refers to these settings, so the change applies to the next job without a new
    // queue.
    settings.setDeleteDownloads(false);
    auto const kept = downloaded("Kept");
    install({kept});

    EXPECT_FALSE(QFile::exists(own.path));
    EXPECT_TRUE(QFile::exists(onMedium.path));
    EXPECT_TRUE(QFile::exists(kept.path));
}

TEST_F(InstallerQueueTest, GivesEachFailureItsErrorAndKeepsTheFile)
{
    using Type = installer::Exception::Type;
    // Wraps an exception in a function that throws it with its own type, because the queue gives
    // different errors for different types.
    auto const throwing = [](auto exception) { return [exception]() -> InstallationResult { throw exception; }; };
    auto const noSpace = QString::fromStdString(installer::Exception(Type::NotEnoughSpace).message());
    auto const unknown = makeError("An unkown error occurred while running the installer. Please restart Portavo and "
                                   "try again. If the problem persists, please contact support.",
                                   "Unknown error while running installer");
    struct Case
    {
        std::function<InstallationResult()> start;
        Error error;
    };
    // The scripted failures cover three kinds of installer exception, a foreign exception whose
    // text becomes the error, a result without success, and a result that claims success but has
    // the restart state 7. The last two give the same unknown error.
    Case const cases[]{
        {throwing(installer::Exception(Type::UnzipError, "why")), makeError("Error while unzipping installer")},
        {throwing(installer::Exception(Type::UninstallError, "why")),
         makeError(cfg::uninstallErrorMessage(), "Uninstall error", "why")},
        {throwing(installer::Exception(Type::NotEnoughSpace, "why")), makeError(noSpace, noSpace, "why")},
        {throwing(std::logic_error("odd")), makeError("odd")},
        {[] { return InstallationResult{.messages = {"installer: ..."}}; }, unknown},
        {[] { return InstallationResult{.restart = RestartState{7}, .succeeded = true}; }, unknown},
    };
    for (auto const& failure : cases) {
        SCOPED_TRACE(failure.error.logMessage.toStdString());
        ScriptedInstaller::script = [&](auto const&) { return failure.start(); };
        // The name and file are the same in each round, but the UPID is new, so the status below
        // cannot stem from an earlier case.
        auto const artifact = downloaded("Tool");

        install({artifact});

        EXPECT_EQ(lastError, failure.error);
        EXPECT_EQ(installations.get(artifact.upid).status, Status::Failed);
        EXPECT_EQ(installations.get(artifact.upid).error, failure.error.userMessage);
        EXPECT_TRUE(QFile::exists(artifact.path));
    }
}

// The fixture's script would succeed, so the failure arises before the installer runs. `started`
// is still emitted first, and listeners see the usual sequence.
TEST_F(InstallerQueueTest, AJobThatCannotBeConfiguredStartsAndFails)
{
    auto library = downloaded("Library");
    library.type = ProductDownload::Content;

    install({library});

    EXPECT_THAT(journal.entries(), ElementsAre("enqueued Library", "started Library", "failed Library"));
    EXPECT_EQ(lastError, makeError("Unknown download type"));
}

TEST_F(InstallerQueueTest, KnowsReinstallationsAndTheFirstInstallation)
{
    auto const again = downloaded("Again");
    // Has to be set before the job runs, since the queue looks up the UPID here to choose the flag
    // of `succeeded`.
    reinstallations.setIsReinstallation(again.upid, true);
    std::vector<bool> flags;
    QObject::connect(&queue, &InstallerManager::succeeded, [&](auto const&, bool flag) { flags.push_back(flag); });

    install({downloaded("New"), again});
    EXPECT_THAT(flags, ElementsAre(false, true));

    // Two installations have succeeded by now, but the answer follows the confirmation in the
    // settings and not the queue's own history.
    EXPECT_TRUE(queue.neverInstalledBefore());
    settings.setFirstInstallationConfirmed(true);
    EXPECT_FALSE(queue.neverInstalledBefore());
}

} // namespace
} // namespace qv::cloud::client
