/*
 * Runs the real orchestrator against a scheduler and an installer that do nothing by themselves. A
 * test calls deploy, pause or cancel, then emits the signals that a download or an installation
 * would send, and the connectors tie these to the two models. What the orchestrator did is read
 * from the recorded starts, jobs and disk space checks, from the log messages and from the
 * tracking events. Apart from the request made from another thread, it all happens synchronously,
 * so expectations can follow each step directly.
 */
#include "client/deployment/orchestration/RealDeploymentOrchestrator.h"

#include "client/common/Conversions.h"
#include "client/deployment/diskspace/DiskSpaceChecker.h"
#include "client/deployment/download/DownloadScheduler.h"
#include "client/deployment/download/ProductDownloadConnector.h"
#include "client/deployment/installation/InstallerManager.h"
#include "client/deployment/installation/ProductInstallationConnector.h"
#include "client/deployment/orchestration/AvxCompatibilityChecker.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/relevant/RelevantProductsModel.h"
#include "libs/commons/CatalogueConstants.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/Downloads.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/qt/Events.h"
#include "tests/support/qt/Printers.h"
#include "uret/application/tracking/EventContext.h"

#include <gmock/gmock.h>

#include <thread>

namespace qv::cloud::client {
namespace {

using namespace testing;
using namespace tracking::installation;
using commons::DownloadID;
using commons::UPID;

// An update offered with this base version belongs on top of what the medium installs;
// offerNoUpdate with it states that there is no such update.
constexpr commons::VersionNumber mediumVersion{1, 0, 0};

/// Queues what it is asked to, and leaves the rest of each download to the test.
struct ManualScheduler final : DownloadScheduler
{
    // Only enqueued is announced at once. The context is stored in step with the id, so
    // contexts[i] belongs to starts[i].
    void start(DownloadID const& id, std::shared_ptr<EventContext> context) override
    {
        starts.push_back(id);
        contexts.push_back(std::move(context));
        Q_EMIT enqueued(id);
    }
    // Pausing and cancelling are merely noted. A test that wants them to take effect emits paused
    // or canceled itself.
    void pause(DownloadID const& id) override { pauses.push_back(id); }
    void cancel(DownloadID const& id) override { cancels.push_back(id); }
    void setDownloadLocation(QUrl const&) override {}
    bool downloadPathSupportsPreallocation(QUrl const&) const override { return false; }

    std::vector<DownloadID> starts, pauses, cancels;
    std::vector<std::shared_ptr<EventContext>> contexts;
};

// Collects jobs and finishes none until told to. Both succeed and fail act on the job queued last,
// so at least one must have been queued before.
struct ManualInstallerManager final : InstallerManager
{
    void enqueue(std::vector<InstallableArtifact> const& artifacts) override
    {
        for (auto const& artifact : artifacts) {
            jobs.push_back(artifact);
            Q_EMIT enqueued(artifact);
        }
    }
    // Turns false with the first queued job, whether or not that job ever succeeds.
    bool neverInstalledBefore() const override { return jobs.empty(); }

    // Emits a copy because a receiver may enqueue the next job during the signal, as happens with
    // a medium's update. Growing the vector could then invalidate a reference to its last element.
    void succeed() { Q_EMIT succeeded(InstallableArtifact(jobs.back()), false); }
    void fail(QString const& reason) { Q_EMIT failed(InstallableArtifact(jobs.back()), makeError(reason)); }

    std::vector<InstallableArtifact> jobs;
};

// Gives the preset answer to each question and notes what was asked: one inner list per check,
// with the ids in the order of the request.
struct FixedDiskSpace final : DiskSpaceChecker
{
    Result canInstallProducts(std::vector<Request> const& requests) override
    {
        auto& ids = checks.emplace_back();
        for (auto const& request : requests) {
            ids.push_back(request.downloadId);
        }
        return result;
    }

    Result result{.fits = true, .message = {}};
    std::vector<std::vector<DownloadID>> checks;
};

// Hands out the lists a test has filled in, in their order. A reset leaves them as they are, so
// only the test changes them.
struct FixedRelevantProducts final : RelevantProductsModel
{
    QVector<RelevantProduct> relevantProductsForNotInstalled() override { return notInstalled; }
    QVector<RelevantProduct> relevantProductsForAvailableUpdates() override { return updates; }
    QVector<commons::UPID> relevantPartnerProducts(QVector<commons::UPID> const&) override { return {}; }
    void reset() override {}

    QVector<RelevantProduct> notInstalled, updates;
};

class Deployment : public Test
{
protected:
    Deployment()
    {
        // A product without an entry in names gets the default that the two expected success
        // messages below contain.
        ON_CALL(pal, getDisplayName(A<UPID const&>(), _)).WillByDefault([this](UPID const& product, std::string& name) {
            name = names.contains(product) ? names.at(product) : "Lumbra 6";
            return QV::PA::ERROR_NO_ERROR;
        });
        QObject::connect(
            &orchestrator, &RealDeploymentOrchestrator::logStateChanged, [this](LogMessage const& message) {
                EXPECT_EQ(message.textFormat, Qt::RichText);
                auto const* severity = message.severity == LogMessage::Severity::Error ? "error" : "info";
                // One arg call with three values replaces all the places in a single pass. With
                // chained calls, a text containing "%1" would itself be filled in, and the failed
                // download below has just such a text.
                messages.push_back(QString("%1|%2|%3").arg(severity, message.title, message.text).toStdString());
            });
    }

    // Offers a download for the current upid, so a test that changes upid has to do so first.
    // Without a base version, an update is not tied to the medium's version.
    DownloadID offer(ProductDownload::eType type, commons::VersionNumber const& baseVersion = {})
    {
        return test::offer(downloads, test::cloudDownload(upid, type, baseVersion)).downloadId();
    }

    // Makes up a new product, apart from upid, and appends it to the given list. The order of the
    // calls is therefore the order of the list, which the batch tests rely on.
    DownloadID offerNamed(std::string const& name, ProductDownload::eType type, QVector<RelevantProduct>& list)
    {
        auto const product = UPID{commons::randomUuid().bytes};
        names[product] = name;
        list.append({.upid = product, .isUpdate = type == ProductDownload::Update});
        return test::offer(downloads, test::cloudDownload(product, type)).downloadId();
    }

    DownloadID insertMedium() { return test::offer(downloads, test::mediumDownload(upid)).downloadId(); }
    // Reports the download as finished with a file that really exists, since the orchestrator
    // looks for it when an installation is repeated. It can be called for a download that was
    // never started.
    void complete(DownloadID const& id) { Q_EMIT scheduler.completed(id, toQString(installerFile), false); }

    // Takes a download all the way through. The completed download must lead to a job, because
    // succeed finishes the last one queued.
    void install(DownloadID const& id)
    {
        orchestrator.deploy(id);
        complete(id);
        installer.succeed();
    }

    // Lists the kinds of all queued jobs in order, including those that have not finished.
    std::vector<ProductDownload::eType> installedTypes() const
    {
        std::vector<ProductDownload::eType> types;
        for (auto const& job : installer.jobs) {
            types.push_back(job.type);
        }
        return types;
    }

    // Written as the constructor joins them: severity, title and text with bars between.
    static constexpr auto installed = "info|Install successful|Lumbra 6 was successfully installed";
    static constexpr auto updated = "info|Update successful|Lumbra 6 was successfully updated";

    test::TemporaryRoot root;
    boost::filesystem::path installerFile = test::writeFile(root / "Lumbra.pkg", "package");
    UPID upid{commons::randomUuid().bytes};
    std::map<UPID, std::string> names;
    // Read through the checker's callback, so a test can change it after the orchestrator has been
    // built.
    bool hasAvx = false;

    std::vector<std::string> messages;
    std::vector<DownloadEndedEvent> downloadsEnded;
    std::vector<InstallationEndedEvent> installationsEnded;
    std::vector<InstallationAttemptEvent> attempts;

    NiceMock<MockEasyPAL> pal;
    ManualScheduler scheduler;
    ManualInstallerManager installer;
    ProductDownloadsModel downloads;
    ProductInstallationsModel installations;
    ProductDownloadConnector downloadConnector{downloads, scheduler};
    ProductInstallationConnector installationConnector{installations, installer};
    FixedDiskSpace diskSpace;
    FixedRelevantProducts relevant;
    AvxCompatibilityChecker avx{[this] { return hasAvx; }};
    // Declared last and so destroyed first, while all it was built from still exists. The
    // callbacks take the end of a download, the end of an installation and an attempt, in this
    // order.
    RealDeploymentOrchestrator orchestrator{pal,
                                            scheduler,
                                            installer,
                                            downloads,
                                            installations,
                                            diskSpace,
                                            relevant,
                                            avx,
                                            [this](auto event) { downloadsEnded.push_back(event); },
                                            [this](auto event) { installationsEnded.push_back(event); },
                                            [this](auto event) { attempts.push_back(event); }};
};

TEST_F(Deployment, DownloadsInstallsAndReportsUnderOneInstallationId)
{
    auto const id = offer(ProductDownload::FullProduct);

    orchestrator.deploy(id);
    // A repeated request must not start a second download while the first is running, and the one
    // further down must not queue a second job while the installer is busy.
    orchestrator.deploy(id);
    EXPECT_THAT(scheduler.starts, ElementsAre(id));
    EXPECT_THAT(installer.jobs, IsEmpty());

    complete(id);
    orchestrator.deploy(id);
    ASSERT_THAT(installer.jobs, SizeIs(1));
    EXPECT_EQ(installer.jobs[0].path, toQString(installerFile));
    EXPECT_THAT(messages, IsEmpty());

    installer.succeed();
    EXPECT_THAT(messages, ElementsAre(installed));

    auto const& attempt = attempts.at(0);
    EXPECT_EQ(attempt.product_version, (commons::VersionNumber{2, 0, 0}));
    EXPECT_TRUE(attempt.is_first_installation);
    EXPECT_FALSE(attempt.is_batch_installation);
    // The id from the attempt has to return in both end events, as it is what ties the three
    // together.
    EXPECT_THAT(downloadsEnded, ElementsAre(FieldsAre(true, std::nullopt, _, _, false, attempt.installation_id)));
    EXPECT_THAT(installationsEnded,
                ElementsAre(FieldsAre(InstallationSource::HalvexApi, true, std::nullopt, _, attempt.installation_id)));
}

TEST_F(Deployment, RefusesToInstallTwiceInOneRunButPassesOverAnUpdateInSilence)
{
    auto const product = offer(ProductDownload::FullProduct);
    auto const update = offer(ProductDownload::Update);
    install(product);
    install(update);

    // Asking for the installed update again adds no message, so the error expected last comes from
    // the request for the full product.
    orchestrator.deploy(update);
    orchestrator.deploy(product);

    EXPECT_THAT(messages, ElementsAre(installed, updated,
                                      "error|Installation has been prevented|You cannot install and reinstall in the "
                                      "same session. Please restart Portavo."));
    EXPECT_THAT(installer.jobs, SizeIs(2));
}

TEST_F(Deployment, AFailedDownloadEndsTheAttemptAndCanBeDeployedAgain)
{
    auto const id = offer(ProductDownload::Player);
    orchestrator.deploy(id);

    // The reason contains a placeholder on purpose: it must reach both the message and the event
    // without being filled in.
    Q_EMIT scheduler.failed(id, makeError("100%1 full"), false);

    auto const text = std::string("Downloading Lumbra Player failed: 100%1 full");
    EXPECT_THAT(messages, ElementsAre("error|Download failed|" + text));
    EXPECT_THAT(downloadsEnded, ElementsAre(FieldsAre(false, text, _, _, _, _)));

    orchestrator.deploy(id);
    ASSERT_THAT(scheduler.starts, ElementsAre(id, id));
    // A failure closes the attempt, so the next request gets a new id. After a pause or a
    // cancellation the old context is kept.
    EXPECT_NE(scheduler.contexts[0]->installationId, scheduler.contexts[1]->installationId);
}

TEST_F(Deployment, AFailedInstallationIsRepeatedFromItsFileWhileThatExists)
{
    auto const id = offer(ProductDownload::FullProduct);
    orchestrator.deploy(id);
    complete(id);
    installer.fail("No rights");
    EXPECT_THAT(messages, ElementsAre("error|Install failed|Installing Lumbra failed: No rights"));
    EXPECT_THAT(installationsEnded, ElementsAre(FieldsAre(_, false, "No rights", _, _)));

    // The downloaded file is still there, so a second job is queued and the number of starts stays
    // at one.
    orchestrator.deploy(id);
    EXPECT_THAT(installer.jobs, SizeIs(2));
    EXPECT_THAT(scheduler.starts, SizeIs(1));

    installer.fail("No rights");
    // With the file gone there is nothing left to install from, so the next request downloads
    // again: starts rises to two and jobs stays at two.
    remove(installerFile);
    orchestrator.deploy(id);
    EXPECT_THAT(installer.jobs, SizeIs(2));
    EXPECT_THAT(scheduler.starts, SizeIs(2));
}

TEST_F(Deployment, AFailedInstallationFromAMediumIsRepeatedFromWhereThatIsNow)
{
    auto const before = insertMedium();
    // Settles beforehand that there is no update for the medium's version, so the deployment has
    // no update to wait for or to fetch first.
    test::offerNoUpdate(downloads, upid, mediumVersion);
    orchestrator.deploy(before);
    downloads.removeInstallMedia("/Volumes/Disc");
    installer.fail("The medium was removed");

    auto remounted = test::mediumDownload(upid, "/Volumes/Disc 1");
    // Gives the remounted medium a path that can be recognised, to show that the second job uses
    // it and not the path from the first attempt.
    remounted.setActualPathToDownloadedFile(toQString(installerFile));
    orchestrator.deploy(test::offer(downloads, remounted).downloadId());

    EXPECT_THAT(scheduler.starts, IsEmpty());
    EXPECT_THAT(installer.jobs, ElementsAre(_, Field(&InstallableArtifact::path, toQString(installerFile))));
}

TEST_F(Deployment, LeavesAloneWhatItWasNotAskedFor)
{
    auto const id = offer(ProductDownload::FullProduct);

    // Four things that must have no effect: an unknown id, a pause and a cancellation for a
    // product that is not being deployed, and the completion of a download that nobody requested
    // here.
    orchestrator.deploy({commons::randomUuid().bytes});
    orchestrator.pause(upid);
    orchestrator.cancel(upid);
    complete(id);

    EXPECT_THAT(diskSpace.checks, IsEmpty());
    EXPECT_THAT(scheduler.pauses, IsEmpty());
    EXPECT_THAT(scheduler.cancels, IsEmpty());
    EXPECT_THAT(installer.jobs, IsEmpty());
    EXPECT_THAT(messages, IsEmpty());
}

TEST_F(Deployment, TheProductThatNeedsAvxIsDeployedOnlyWithIt)
{
    // Has to come before the offer, which takes its product from upid.
    upid = commons::s_avxRequiredProductUpid;
    auto const id = offer(ProductDownload::Update);

    orchestrator.deploy(id);
    EXPECT_THAT(messages, ElementsAre(AllOf(StartsWith("error|Installation has been prevented|Lumbra currently "
                                                       "requires an AVX compatible processor."),
                                            EndsWith(">here</a>  for additional information."))));
    EXPECT_THAT(scheduler.starts, IsEmpty());

    // The earlier refusal is not remembered; the same request goes through as soon as the
    // processor check says yes.
    hasAvx = true;
    orchestrator.deploy(id);
    EXPECT_THAT(scheduler.starts, ElementsAre(id));
}

TEST_F(Deployment, ARequestFromAnotherThreadWaitsForTheOrchestratorsOwn)
{
    auto const id = offer(ProductDownload::FullProduct);

    // After the join the call has certainly returned, yet nothing has started: the request waits
    // until this thread processes its events.
    std::thread([&] { orchestrator.deploy(id); }).join();

    EXPECT_THAT(scheduler.starts, IsEmpty());
    EXPECT_TRUE(test::processEventsUntil([&] { return !scheduler.starts.empty(); }));
}

TEST_F(Deployment, GoingOnAfterAPauseOrACancelIsTheSameAttempt)
{
    auto const id = offer(ProductDownload::FullProduct);
    orchestrator.deploy(id);

    orchestrator.pause(upid);
    Q_EMIT scheduler.paused(id);
    orchestrator.deploy(id);
    orchestrator.cancel(upid);
    Q_EMIT scheduler.canceled(id);
    orchestrator.deploy(id);

    EXPECT_THAT(scheduler.pauses, ElementsAre(id));
    EXPECT_THAT(scheduler.cancels, ElementsAre(id));
    // Compares the shared pointers themselves: all three starts were given the very same context,
    // not just an equal one.
    EXPECT_THAT(scheduler.contexts, AllOf(SizeIs(3), Each(scheduler.contexts.at(0))));
    EXPECT_THAT(downloadsEnded, IsEmpty());
    EXPECT_THAT(messages, IsEmpty());
}

TEST_F(Deployment, ForgettingTheAccountCancelsItsDownloadsButLetsTheInstallerFinish)
{
    auto const running = offerNamed("Running", ProductDownload::FullProduct, relevant.notInstalled);
    auto const paused = offerNamed("Paused", ProductDownload::Update, relevant.updates);
    auto const installing = offer(ProductDownload::FullProduct);
    orchestrator.deploy(running);
    orchestrator.deploy(paused);
    orchestrator.pause(downloads.upid(paused));
    Q_EMIT scheduler.paused(paused);
    orchestrator.deploy(installing);
    complete(installing);
    // Waits to learn whether the medium's version has an update.
    auto const onMedium = UPID{commons::randomUuid().bytes};
    // Replaces the whole list, so Running is no longer in it and the batch consists of the
    // medium's product alone.
    relevant.notInstalled = {{.upid = onMedium}};
    test::offer(downloads, test::mediumDownload(onMedium));
    orchestrator.deployAllFromNotInstalled();

    orchestrator.forgetAccount();
    EXPECT_THAT(scheduler.cancels, UnorderedElementsAre(running, paused));

    // Neither a late completion nor the awaited answer about the medium may set anything going
    // after the account is forgotten. The only job remains the one already with the installer, and
    // its success is still reported.
    complete(running);
    test::offerNoUpdate(downloads, onMedium, mediumVersion);
    EXPECT_THAT(installer.jobs, SizeIs(1));
    EXPECT_THAT(scheduler.starts, ElementsAre(running, paused, installing));
    installer.succeed();
    EXPECT_THAT(messages, ElementsAre(installed));
}

TEST_F(Deployment, AMediumsProductThatIsBeingInstalledAtASignOutIsStillBroughtUpToDate)
{
    auto const medium = insertMedium();
    auto const update = offer(ProductDownload::Update, mediumVersion);
    orchestrator.deploy(medium);
    complete(update);
    ASSERT_THAT(installedTypes(), ElementsAre(ProductDownload::FullProduct));

    orchestrator.forgetAccount();
    // The model is reset before the first job finishes, so the update's file must have been
    // remembered elsewhere for the second job to get its path.
    downloads.resetModel();
    installer.succeed();
    // The first success is only half of the work: it queues the update, and the single message
    // follows the second success.
    EXPECT_THAT(messages, IsEmpty());
    installer.succeed();

    EXPECT_THAT(installedTypes(), ElementsAre(ProductDownload::FullProduct, ProductDownload::Update));
    EXPECT_EQ(installer.jobs.back().path, toQString(installerFile));
    EXPECT_THAT(scheduler.cancels, IsEmpty());
    EXPECT_THAT(messages, ElementsAre(installed));
}

TEST_F(Deployment, AnUpdateAfterACancelledReinstallationIsAnUpdate)
{
    auto const product = offer(ProductDownload::FullProduct);
    auto const update = offer(ProductDownload::Update);
    orchestrator.deploy(product);
    // The cancelled full product must leave no trace on the update that follows: only the update
    // is paused, its context says Update, and the message speaks of an update.
    Q_EMIT scheduler.canceled(product);

    orchestrator.deploy(update);
    orchestrator.pause(upid);
    complete(update);
    installer.succeed();

    EXPECT_THAT(scheduler.pauses, ElementsAre(update));
    EXPECT_EQ(scheduler.contexts.at(1)->installationType, InstallationType::Update);
    EXPECT_THAT(messages, ElementsAre(updated));
}

TEST_F(Deployment, ALibraryAddedAfterACancelledDownloadIsNotReportedHere)
{
    auto const id = offer(ProductDownload::FullProduct);
    orchestrator.deploy(id);
    Q_EMIT scheduler.canceled(id);

    // The cancelled attempt can still be continued, so the product's id alone would match it. The
    // kind has to tell this success apart from the installation that was asked for.
    installations.set(upid, {.artifact = {.upid = upid, .eventContext = std::make_shared<EventContext>()},
                             .status = ProductInstallation::Status::Success,
                             .kind = ProductInstallation::Kind::ContentLibrary});

    EXPECT_THAT(messages, IsEmpty());
    EXPECT_THAT(installationsEnded, IsEmpty());
}

TEST_F(Deployment, AMediumsUpdateIsDownloadedFirstAndInstalledLast)
{
    auto const online = offer(ProductDownload::FullProduct);
    auto const medium = insertMedium();
    auto const update = offer(ProductDownload::Update, mediumVersion);

    orchestrator.deploy(medium);
    orchestrator.deploy(medium);
    orchestrator.pause(upid);
    // The medium is what was requested, twice, but what starts is its update, and only once.
    EXPECT_THAT(scheduler.starts, ElementsAre(update));
    EXPECT_THAT(diskSpace.checks.at(0), ElementsAre(medium));
    // A pause is given for a product, so it reaches all three downloads offered for it, although
    // only the update was started.
    EXPECT_THAT(scheduler.pauses, ElementsAre(medium, update, online));

    complete(update);
    installer.succeed();
    EXPECT_THAT(messages, IsEmpty());
    installer.succeed();

    EXPECT_THAT(installedTypes(), ElementsAre(ProductDownload::FullProduct, ProductDownload::Update));
    EXPECT_THAT(messages, ElementsAre(installed));
    // Both installations count as coming from the medium, even though the update's file was
    // downloaded.
    EXPECT_THAT(installationsEnded, AllOf(SizeIs(2), Each(FieldsAre(InstallationSource::InstallMedia, true, _, _, _))));
}

TEST_F(Deployment, AnUpdateThatServesMediumAndInstalledProductFollowsTheRequest)
{
    // First pass: the update itself is requested, and once downloaded it is installed as an
    // Update. Second pass: the medium is requested, so the same kind of download leads to the
    // medium's FullProduct job first. Each pass offers the update with one base version and then
    // changes it to the other.
    for (auto const reinstall : {false, true}) {
        SCOPED_TRACE(reinstall);
        // A new product for each pass keeps the offers of the first from affecting the second.
        upid = {commons::randomUuid().bytes};
        auto const medium = insertMedium();
        // The model reports the update with the base version under which it was first offered.
        auto update =
            test::cloudDownload(upid, ProductDownload::Update, reinstall ? commons::VersionNumber{} : mediumVersion);
        test::offer(downloads, update);
        update.setBaseVersion(reinstall ? mediumVersion : commons::VersionNumber{});
        test::offer(downloads, update);

        orchestrator.deploy(reinstall ? medium : update.downloadId());
        complete(update.downloadId());
    }

    EXPECT_THAT(installedTypes(), ElementsAre(ProductDownload::Update, ProductDownload::FullProduct));
}

TEST_F(Deployment, AMediumRemovedDuringItsUpdatesDownloadFailsTheInstallation)
{
    auto const medium = insertMedium();
    auto const update = offer(ProductDownload::Update, mediumVersion);
    orchestrator.deploy(medium);

    downloads.removeInstallMedia("/Volumes/Disc");
    // Only now is the medium needed, and its installer is gone. The attempt fails without a job,
    // instead of installing the update on its own.
    complete(update);

    EXPECT_THAT(installer.jobs, IsEmpty());
    EXPECT_THAT(messages,
                ElementsAre("error|Install failed|Installing Lumbra failed: The installer could not be found"));
    // The medium's return must not revive the failed attempt, so there is nothing left for the
    // cancellation to act on.
    insertMedium();
    orchestrator.cancel(upid);
    EXPECT_THAT(scheduler.cancels, IsEmpty());
}

TEST_F(Deployment, AProductFromAMediumThatIsRemovedIsNotFetchedAgainFromTheCloud)
{
    auto const online = offer(ProductDownload::FullProduct);
    auto const medium = insertMedium();
    test::offerNoUpdate(downloads, upid, mediumVersion);
    relevant.notInstalled = {{.upid = upid}};
    orchestrator.deploy(medium);
    ASSERT_THAT(installer.jobs, SizeIs(1));

    downloads.removeInstallMedia("/Volumes/Disc");
    // While the installer is still at work, both a batch and a direct request for the online
    // download are passed over without a message.
    orchestrator.deployAllFromNotInstalled();
    orchestrator.deploy(online);
    EXPECT_THAT(messages, IsEmpty());
    installer.succeed();
    // After the success the batch still stays silent, and the direct request gets the one error.
    // Neither starts a download.
    orchestrator.deployAllFromNotInstalled();
    orchestrator.deploy(online);

    EXPECT_THAT(scheduler.starts, IsEmpty());
    EXPECT_THAT(installer.jobs, SizeIs(1));
    EXPECT_THAT(messages, ElementsAre(installed, "error|Installation has been prevented|You cannot install and "
                                                 "reinstall in the same session. Please restart Portavo."));
}

TEST_F(Deployment, AnUpdateThatWasNeverDownloadedIsNotChained)
{
    auto const product = offer(ProductDownload::FullProduct);
    // The update fits the product's version exactly, but nobody requested it. A follow-up job is
    // expected only where the update was downloaded as part of the deployment, as with a medium.
    offer(ProductDownload::Update, downloads.getProductDownloadByID(product).version());

    install(product);

    EXPECT_THAT(installedTypes(), ElementsAre(ProductDownload::FullProduct));
    EXPECT_THAT(messages, ElementsAre(installed));
}

TEST_F(Deployment, AWholeBatchWaitsToLearnWhetherAMediumHasAnUpdate)
{
    auto const drums = offerNamed("Drums", ProductDownload::FullProduct, relevant.notInstalled);
    relevant.notInstalled.append({.upid = upid});
    insertMedium();

    orchestrator.deployAllFromNotInstalled();
    // This update has no base version that matches the medium, so it does not answer the question.
    // Even Drums, which has nothing to do with the medium, keeps waiting.
    offer(ProductDownload::Update);
    EXPECT_THAT(scheduler.starts, IsEmpty());
    // Four fits a batch of two products gone through twice: once when it was requested and once
    // when the update was offered.
    EXPECT_THAT(attempts, SizeIs(4));

    // This is the awaited answer: Drums begins to download, and the medium's product goes straight
    // to the installer.
    test::offerNoUpdate(downloads, upid, mediumVersion);
    EXPECT_THAT(scheduler.starts, ElementsAre(drums));
    EXPECT_THAT(installedTypes(), ElementsAre(ProductDownload::FullProduct));

    // The batch is done with waiting, so a further offer must not run it again. The one disk space
    // check shows that, and also that none was made while it waited.
    offer(ProductDownload::Update);
    EXPECT_THAT(diskSpace.checks, SizeIs(1));
}

TEST_F(Deployment, InstallAllGoesByNameAndSkipsWhatIsRunningGoneOrAnUpdate)
{
    auto& list = relevant.notInstalled;
    auto const zither = offerNamed("Zither", ProductDownload::FullProduct, list);
    auto const bass = offerNamed("bass", ProductDownload::FullProduct, list);
    auto const running = offerNamed("Running", ProductDownload::FullProduct, list);
    auto const cello = offerNamed("Cello", ProductDownload::Player, list);
    offerNamed("Update", ProductDownload::Update, list);
    // Listed as relevant but never offered for download, so there is nothing to start.
    list.append({.upid = upid});
    downloads.setDownloadState(running, ProductDownload::Active);

    orchestrator.deployAllFromNotInstalled();

    // Names are compared with regard to case: "C" and "Z" sort before the lower-case "b", so Cello
    // and Zither precede bass.
    EXPECT_THAT(scheduler.starts, ElementsAre(cello, zither, bass));
    EXPECT_THAT(diskSpace.checks, ElementsAre(ElementsAre(cello, zither, bass)));
    auto const triggeredBy = [](InstallationTrigger trigger) {
        return Pointee(Field(&EventContext::trigger, trigger));
    };
    // The contexts are in starting order. The one marked User belongs to Zither, the first entry
    // of the list, although Cello starts before it.
    EXPECT_THAT(scheduler.contexts,
                ElementsAre(triggeredBy(InstallationTrigger::System), triggeredBy(InstallationTrigger::User),
                            triggeredBy(InstallationTrigger::System)));
    // Five attempts from six entries, but three starts: some products that are then skipped are
    // reported as well.
    EXPECT_THAT(attempts, AllOf(SizeIs(5), Each(Field(&InstallationAttemptEvent::is_batch_installation, true))));
}

TEST_F(Deployment, UpdateAllSkipsAnUpdateThatIsGoneAndStartsNothingWithoutSpace)
{
    auto const drums = offerNamed("Drums", ProductDownload::Update, relevant.updates);
    // A full product among the updates is passed over, as is the entry below for which no download
    // was offered.
    offerNamed("Broken", ProductDownload::FullProduct, relevant.updates);
    relevant.updates.append({.upid = upid, .isUpdate = true});

    diskSpace.result = {.fits = false, .message = "Full"};
    orchestrator.deployAllFromAvailableUpdates();
    EXPECT_THAT(messages, ElementsAre("error|Installation has been prevented|Full"));
    EXPECT_THAT(scheduler.starts, IsEmpty());

    // The refusal leaves nothing behind, so the same call now starts the download. Both checks
    // asked about Drums alone, which shows that the skipped entries are sorted out before space is
    // checked.
    diskSpace.result.fits = true;
    orchestrator.deployAllFromAvailableUpdates();
    EXPECT_THAT(scheduler.starts, ElementsAre(drums));
    EXPECT_THAT(diskSpace.checks, Each(ElementsAre(drums)));
}

} // namespace
} // namespace qv::cloud::client
