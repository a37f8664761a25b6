/*
 * Checks that three lists (updates, full products and installed products) follow changes in the
 * models for downloads, installations, installed products and owned products. A test changes the
 * models on a worker thread, where the connector hears of it, and the results then travel to the
 * lists on the test's thread. Beside the rows, many tests follow the deployable count, since a row
 * may well stay listed after it has stopped counting. The last tests cover changes that arrive
 * close together, where a reset must win and many changes must share one rebuild.
 */
#include "client/productlists/SyncDownloadsConnector.h"

#include "client/common/Conversions.h"
#include "client/productlists/DeployableProductsAvailableCheck.h"
#include "client/productlists/MetaTypes.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/installed/InstalledProductsModel.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "client/productstate/products/ProductsModel.h"
#include "client/productstate/relevant/RealRelevantProductsModel.h"
#include "libs/commons/CatalogueConstants.h"
#include "tests/support/client/Downloads.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/WorkerThread.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::_;
using testing::A;
using testing::Return;
using Installation = ProductInstallation::Status;
using List = DownloadListModel;

// Reads row 0 only, which is enough because the tests that use it keep a single product in the
// list they ask.
QVariant first(List const& list, int role)
{
    return list.index(0).data(role);
}

/// The real models and the connector on a worker thread, and the lists on this one.
class ListSynchronisation : public testing::Test
{
protected:
    static void SetUpTestSuite() { registerProductListsMetaTypes(); }

    ListSynchronisation()
    {
        // Differs from the "Scanned name" that install() reports, so a test can tell which source
        // a row's name came from.
        ON_CALL(pal, getDisplayName(A<commons::UPID const&>(), _)).WillByDefault(answer("Display name"));
    }

    /// Makes the change on the worker thread and returns when the lists have heard of it.
    void change(std::function<void()> const& work)
    {
        // Running the work may leave more events queued on the worker. Draining handles those, and
        // only then can this thread deliver what was sent to the lists. In another order the lists
        // could be read too early.
        worker.run(work);
        worker.drain();
        QCoreApplication::processEvents();
    }

    void install(InstallLocation::State content = InstallLocation::State::Valid)
    {
        // The lists are expected to show this version as "1.2.3", without the fourth number. Only
        // the content location is given a state, so a broken product here has a broken content
        // directory but not a broken install directory.
        installed.update({{upid, "Scanned name", {1, 2, 3, 4, true}, {QUrl::fromLocalFile("/Content"), content}}});
    }

    void finishDeployment(ProductDownload const& download)
    {
        // Covers the download and the installation only. The scanned products are unchanged, so a
        // test that needs the product to be found afterwards must also call install().
        downloads.setDownloadState(download.downloadId(), ProductDownload::Complete);
        installations.update(upid, ProductInstallationsModel::SetSuccess{});
    }

    void ownAsPartnerProduct()
    {
        ON_CALL(pal, isOemProduct(upid, A<bool&>())).WillByDefault(answer(true));
        // The second product is owned but not reported as a partner's, so a list with exactly one
        // row also shows that ordinary owned products are left out. The answer has to be in place
        // before the ownership is set, as that is what sets the connector to work.
        owned.setOwnedActualProducts({upid, commons::randomUPID()});
    }

    commons::UPID const upid = commons::randomUPID();
    testing::NiceMock<MockEasyPAL> pal;
    ProductDownloadsModel downloads;
    ProductInstallationsModel installations;
    InstalledProductsModel installed;
    OwnedProductsModel owned;
    ProductsModel products{pal};
    RealRelevantProductsModel relevant{downloads, installed, installations};
    DeployableProductsAvailableCheck deployable{downloads};
    List updatesList;
    List fullList;
    List installedList;
    SyncDownloadsConnector connector{pal,        downloads, installations, updatesList, fullList, installedList,
                                     deployable, owned,     installed,     products,    relevant};
    // Declared last, so it is destroyed before the objects it serves. The products model and the
    // lists are not handed over and stay on the test's thread, where tests may call them directly.
    test::WorkerThread worker{&downloads, &installations, &installed, &owned, &relevant, &deployable, &connector};
};

TEST_F(ListSynchronisation, KeepsAnInstalledProductListedButNoLongerCountsIt)
{
    // Argument 0 of the latest emission tells whether there is still a full product to deploy,
    // which should agree with the list's own count.
    QSignalSpy installAll(&deployable, &DeployableProductsAvailableCheck::deployableFullProductsFound);
    auto const download = test::cloudDownload(upid, ProductDownload::FullProduct);

    change([&] { test::offer(downloads, download); });
    ASSERT_EQ(fullList.rowCount(), 1);
    EXPECT_EQ(first(fullList, List::DownloadIDRole), toQString(download.downloadId()));
    EXPECT_EQ(fullList.deployableCount(), 1U);
    EXPECT_EQ(installAll.last().at(0), true);

    // The 9 is expected back as the remaining seconds and 0.5 as the progress.
    change([&] { downloads.updateDownloadProgress(download.downloadId(), 9, 500, 0.5F); });
    EXPECT_EQ(first(fullList, List::ProgressRole), 0.5);
    EXPECT_EQ(first(fullList, List::RemainingSecondsRole), 9);

    change([&] {
        finishDeployment(download);
        install();
    });
    // The row stays so that the outcome remains visible, but the count drops from 1 to 0 and the
    // signal turns to false.
    EXPECT_EQ(first(fullList, List::StatusRole), List::FullProductInstallSuccessStatus);
    EXPECT_EQ(fullList.deployableCount(), 0U);
    EXPECT_EQ(installAll.last().at(0), false);
    // With a download known for the product, the name is the one from the PAL. Without one, the
    // scan's name is expected, as in DescribesAnInstalledPartnerProductThatHasNoDownload.
    EXPECT_EQ(first(installedList, Qt::DisplayRole), "Display name");
    EXPECT_EQ(first(installedList, List::InstalledVersionRole), "1.2.3");
}

TEST_F(ListSynchronisation, ListsAnUpdateUntilItIsWithdrawn)
{
    auto const update = test::cloudDownload(upid, ProductDownload::Update);
    change([&] {
        install();
        test::offer(downloads, update);
    });
    EXPECT_EQ(first(updatesList, List::VersionRole), "2.0.0");
    EXPECT_EQ(first(updatesList, List::InstalledVersionRole), "1.2.3");
    EXPECT_EQ(updatesList.deployableCount(), 1U);

    // No new scan is reported here, so the installation alone must change the status and take the
    // row out of the count. The row itself goes only when the update is withdrawn below.
    change([&] { finishDeployment(update); });
    EXPECT_EQ(first(updatesList, List::StatusRole), List::UpdateInstallSuccessStatus);
    EXPECT_EQ(updatesList.deployableCount(), 0U);

    change([&] { test::offerNoUpdate(downloads, upid, {}); });
    EXPECT_EQ(updatesList.rowCount(), 0);
    EXPECT_EQ(updatesList.deployableCount(), 0U);
}

TEST_F(ListSynchronisation, OffersABrokenProductItsFullProductInsteadOfTheUpdate)
{
    change([&] {
        install(InstallLocation::State::Broken);
        test::offer(downloads, test::cloudDownload(upid, ProductDownload::Update));
    });
    // An update cannot be offered for a broken product, so the list stays empty until there is a
    // full product to put in its place.
    EXPECT_EQ(updatesList.rowCount(), 0);
    EXPECT_EQ(first(installedList, List::StatusRole), List::InstallationBrokenStatus);
    EXPECT_EQ(first(installedList, List::ContentDirBrokenRole), true);
    EXPECT_EQ(first(installedList, List::InstallDirBrokenRole), false);
    EXPECT_EQ(first(installedList, List::FailureReasonRole),
              missingComponentsFailureReason(installed.products().first()));

    auto const fullProduct = test::cloudDownload(upid, ProductDownload::FullProduct);
    change([&] { test::offer(downloads, fullProduct); });
    // The row now leads to the full product's download but still says that the installation is
    // broken. Only when that download is queued does its own status take over.
    EXPECT_EQ(first(updatesList, List::DownloadIDRole), toQString(fullProduct.downloadId()));
    EXPECT_EQ(first(updatesList, List::StatusRole), List::InstallationBrokenStatus);

    change([&] { downloads.setDownloadState(fullProduct.downloadId(), ProductDownload::Queued); });
    EXPECT_EQ(first(updatesList, List::StatusRole), List::FullProductDownloadQueuedStatus);
}

TEST_F(ListSynchronisation, OffersAsAnUpdateOnlyARowThatBringsANewerVersion)
{
    auto const update = test::cloudDownload(upid, ProductDownload::Update);
    change([&] {
        install();
        test::offer(downloads, update);
    });
    EXPECT_EQ(first(updatesList, List::OffersUpdateRole), true);

    // Updated: the row stays until the next reset, and shows what has happened.
    change([&] {
        // The scan now finds 2.0.0, the same version that the update brings, so the row has
        // nothing newer to offer even though it is still listed.
        finishDeployment(update);
        installed.update(
            {{upid, "Scanned name", {2, 0, 0}, {QUrl::fromLocalFile("/Content"), InstallLocation::State::Valid}}});
    });
    EXPECT_EQ(first(updatesList, List::StatusRole), List::UpdateInstallSuccessStatus);
    EXPECT_EQ(first(updatesList, List::OffersUpdateRole), false);
}

TEST_F(ListSynchronisation, OffersABrokenProductWholeAlsoOnceItHasBeenFoundAgain)
{
    auto const fullProduct = test::cloudDownload(upid, ProductDownload::FullProduct);
    change([&] {
        install(InstallLocation::State::Broken);
        test::offer(downloads, fullProduct);
        test::offer(downloads, test::cloudDownload(upid, ProductDownload::Update));
    });
    // The full product would bring 2.0.0, but the row replaces a broken installation and is
    // therefore not an update offer.
    EXPECT_EQ(first(updatesList, List::OffersUpdateRole), false);

    // Reinstalled once in this run, and then found where the user had moved it.
    change([&] {
        // The product is valid again at 1.2.3 while 2.0.0 is on offer, yet the row keeps to the
        // full product and still offers no update. Comparing versions is thus not enough: which
        // download the row stands for counts as well.
        installations.update(upid, ProductInstallationsModel::SetSuccess{});
        install();
    });
    EXPECT_EQ(first(updatesList, List::DownloadIDRole), toQString(fullProduct.downloadId()));
    EXPECT_EQ(first(updatesList, List::VersionRole), "2.0.0");
    EXPECT_EQ(first(updatesList, List::InstalledVersionRole), "1.2.3");
    EXPECT_EQ(first(updatesList, List::OffersUpdateRole), false);
}

TEST_F(ListSynchronisation, ShowsNoVersionWhereTheInstalledOneCouldNotBeRead)
{
    change([&] {
        installed.update(
            {{upid, "Scanned name", {}, {QUrl::fromLocalFile("/Content"), InstallLocation::State::Broken}}});
    });
    // An unread version must give an empty text rather than zeros. Once downloads are offered
    // below, only the offered version is filled in, and the installed one stays empty.
    EXPECT_EQ(first(installedList, List::VersionRole), "");
    EXPECT_EQ(first(installedList, List::InstalledVersionRole), "");

    change([&] {
        test::offer(downloads, test::cloudDownload(upid, ProductDownload::FullProduct));
        test::offer(downloads, test::cloudDownload(upid, ProductDownload::Update));
    });
    EXPECT_EQ(first(installedList, List::VersionRole), "2.0.0");
    EXPECT_EQ(first(installedList, List::InstalledVersionRole), "");
    EXPECT_EQ(first(updatesList, List::InstalledVersionRole), "");
}

TEST_F(ListSynchronisation, DropsTheRowOfAProductWhoseMediumIsGone)
{
    change([&] { test::offer(downloads, test::mediumDownload(upid, "/Volumes/Disc")); });
    ASSERT_EQ(fullList.rowCount(), 1);

    // The path is what ties a download to its medium, so it has to be the one under which the
    // download was offered above.
    change([&] { downloads.removeInstallMedia("/Volumes/Disc"); });
    EXPECT_EQ(fullList.rowCount(), 0);
    EXPECT_EQ(fullList.deployableCount(), 0U);

    change([&] {
        // The installation alone is enough to bring the row back, now without an artifact to
        // install from.
        installations.set(upid, {.status = Installation::Active, .kind = ProductInstallation::Kind::ContentLibrary});
    });
    EXPECT_EQ(first(fullList, List::StatusRole), List::FullProductInstallActiveStatus);
    EXPECT_EQ(first(fullList, List::ArtifactAvailableRole), false);
}

TEST_F(ListSynchronisation, AProductFromAMediumKeepsItsInstallationWhenTheMediumIsRemoved)
{
    struct Case
    {
        Installation installation;
        DownloadListModel::eStatus status;
        unsigned deployable;
    };
    // An active installation still counts as something to deploy, a successful one no longer does.
    // Both have to hold after the medium has gone.
    for (auto const& c : {Case{Installation::Active, List::FullProductInstallActiveStatus, 1},
                          Case{Installation::Success, List::FullProductInstallSuccessStatus, 0}}) {
        SCOPED_TRACE(c.status);
        auto const medium = test::mediumDownload(upid);
        // The cloud and the medium offer the same product, and the row is expected to prefer the
        // medium. Reporting that there is no update for the medium's version makes this a plain
        // medium row and not one combined with an update.
        change([&] {
            test::offer(downloads, test::cloudDownload(upid, ProductDownload::FullProduct));
            test::offer(downloads, medium);
            test::offerNoUpdate(downloads, upid, medium.version());
            installations.set(upid, {toInstallableArtifact(medium, {}), c.installation});
        });
        ASSERT_EQ(first(fullList, List::DeploymentSourceRole), List::MediaDeploymentSource);

        change([&] { downloads.removeInstallMedia("/Volumes/Disc"); });

        ASSERT_EQ(fullList.rowCount(), 1);
        // The row falls back on the cloud's download, which was never started, so its status can
        // only come from the installation. RowMappingTest has the same pairs among its Idle cases.
        EXPECT_EQ(first(fullList, List::DeploymentSourceRole), List::DownloadDeploymentSource);
        EXPECT_EQ(first(fullList, List::StatusRole), c.status);
        EXPECT_EQ(fullList.deployableCount(), c.deployable);
        // Removes the cloud's download before the next case, which then starts from an empty offer
        // and sets its own installation.
        change([&] { downloads.resetModel(); });
    }
}

TEST_F(ListSynchronisation, NoLongerCountsAMediumsProductOnceTheUpdateOnTopOfItIsInstalled)
{
    // The version matches the medium's 1.0.0, which lets the two be shown as one row with a
    // combined source.
    auto update = test::cloudDownload(upid, ProductDownload::Update, {1, 0, 0});
    update.setState(ProductDownload::Complete);
    change([&] {
        test::offer(downloads, test::mediumDownload(upid));
        test::offer(downloads, update);
    });
    ASSERT_EQ(fullList.rowCount(), 1);
    EXPECT_EQ(first(fullList, List::DeploymentSourceRole), List::MediaAndUpdateDownloadDeploymentSource);
    EXPECT_EQ(fullList.deployableCount(), 1U);

    change([&] {
        // The job has to be the update. The same success recorded for a full product would leave
        // the update still to be installed.
        installations.set(upid, {{.upid = upid, .type = ProductDownload::Update}, Installation::Success});
        install();
    });
    ASSERT_EQ(fullList.rowCount(), 1);
    EXPECT_EQ(first(fullList, List::StatusRole), List::UpdateInstallSuccessStatus);
    EXPECT_EQ(fullList.deployableCount(), 0U);
}

TEST_F(ListSynchronisation, ListsAnOwnedPartnerProductOnceAndUntilItIsInstalled)
{
    change([&] { ownAsPartnerProduct(); });
    ASSERT_EQ(fullList.rowCount(), 1);
    EXPECT_EQ(first(fullList, List::IsOemProductRole), true);
    EXPECT_EQ(first(fullList, List::ArtifactAvailableRole), false);
    // An owned partner product counts as deployable although no download is known for it yet.
    EXPECT_EQ(fullList.deployableCount(), 1U);

    change([&] { install(); });
    // Found by the scan without having been installed in this run, the product leaves the list.
    // Reporting the success below brings it back as a finished row that does not count.
    EXPECT_EQ(fullList.rowCount(), 0);

    change([&] { installations.update(upid, ProductInstallationsModel::SetSuccess{}); });
    EXPECT_EQ(fullList.rowCount(), 1);
    EXPECT_EQ(fullList.deployableCount(), 0U);

    // Installed during this run, it counts as done whatever download is offered for it now.
    change([&] {
        installed.update({});
        test::offer(downloads, test::cloudDownload(upid, ProductDownload::FullProduct));
    });
    EXPECT_EQ(first(fullList, List::ArtifactAvailableRole), true);
    EXPECT_EQ(first(fullList, List::StatusRole), List::FullProductInstallSuccessStatus);
    EXPECT_EQ(fullList.deployableCount(), 0U);
}

TEST_F(ListSynchronisation, ListsAPartnerProductInstalledBeforeTheAccountSignedInAgainAsInstalledAlone)
{
    auto const download = test::cloudDownload(upid, ProductDownload::FullProduct);
    // Used for both sign-ins, so that the different results can only be due to what happened in
    // between.
    auto const signIn = [&] {
        ownAsPartnerProduct();
        test::offer(downloads, download);
    };
    change(signIn);
    change([&] {
        finishDeployment(download);
        install();
    });
    ASSERT_EQ(fullList.rowCount(), 1);
    EXPECT_EQ(first(fullList, List::StatusRole), List::FullProductInstallSuccessStatus);

    // Signing out empties the downloads and the ownership but does not touch the scanned products.
    // At the next sign-in the product is therefore already installed and belongs in the installed
    // list alone.
    change([&] {
        downloads.resetModel();
        owned.setOwnedActualProducts({});
    });
    change(signIn);

    EXPECT_EQ(fullList.rowCount(), 0);
    EXPECT_EQ(fullList.deployableCount(), 0U);
    ASSERT_EQ(installedList.rowCount(), 1);
    EXPECT_EQ(first(installedList, List::InstalledVersionRole), "1.2.3");
}

TEST_F(ListSynchronisation, DescribesAnInstalledPartnerProductThatHasNoDownload)
{
    ON_CALL(pal, isKnownProduct(upid)).WillByDefault(Return(true));
    ON_CALL(pal, getVendor).WillByDefault(answer("Partner"));
    // This overload takes the vendor's name, whereas ownAsPartnerProduct() sets the one that takes
    // a UPID. The vendor must be known first, as it is what this answer depends on.
    ON_CALL(pal, isOemProduct(std::string{"Partner"}, A<std::string const&>())).WillByDefault(Return(true));

    change([&] { install(); });

    EXPECT_EQ(first(installedList, Qt::DisplayRole), "Scanned name");
    // With nothing on offer, the version shown is the installed one.
    EXPECT_EQ(first(installedList, List::VersionRole), "1.2.3");
    EXPECT_EQ(first(installedList, List::ArtifactAvailableRole), false);
    EXPECT_EQ(first(installedList, List::VendorRole), "Partner");
    EXPECT_EQ(first(installedList, List::IsOemProductRole), true);
}

TEST_F(ListSynchronisation, ALibraryStaysImportableThroughoutAProgressReport)
{
    ON_CALL(pal, getProductInfo)
        .WillByDefault(answer(ProductInfo{.poweredBy = std::string(commons::s_tessaroEngineName)}));
    products.update({upid});
    // The resources reach the list before it has any row, so the row added by the download below
    // has to pick them up.
    fullList.updateResources(products.products());
    auto const download = test::cloudDownload(upid, ProductDownload::FullProduct);
    change([&] { test::offer(downloads, download); });
    QVariantList reported;
    // Connected after the row has been added, so only the progress report is recorded. Reading the
    // role at each signal catches a value that is lost for a moment and then restored, which a
    // check at the end would miss.
    QObject::connect(&fullList, &List::dataChanged, &fullList,
                     [&] { reported.append(first(fullList, List::ProductIsImportableRole)); });

    change([&] { downloads.updateDownloadProgress(download.downloadId(), 9, 500, 0.5F); });

    // Makes sure that something was recorded, since the next expectation would also hold for an
    // empty list.
    EXPECT_TRUE(reported.contains(true));
    EXPECT_FALSE(reported.contains(false));
}

TEST_F(ListSynchronisation, AResetEmptiesTheOffersEvenWithARebuildOutstanding)
{
    // All of this happens in one go on the worker, so the reset comes while the earlier changes
    // may still be waiting for their rebuild. That rebuild must not bring back the offer or the
    // owned product, but the installed product has to survive.
    change([&] {
        test::offer(downloads, test::cloudDownload(commons::randomUPID(), ProductDownload::FullProduct));
        ownAsPartnerProduct();
        installed.update({{commons::randomUPID(), "Other"}});
        downloads.resetModel();
    });

    EXPECT_EQ(fullList.rowCount(), 0);
    EXPECT_EQ(fullList.deployableCount(), 0U);
    EXPECT_EQ(installedList.rowCount(), 1);
    EXPECT_TRUE(relevant.relevantProductsForNotInstalled().isEmpty());
}

TEST_F(ListSynchronisation, ShowsTheFirstChangeOfABatchAtOnceAndAllOthersInOneRebuild)
{
    constexpr int count = 2000;
    ProductDownloadBatch batch;
    for (int i = 0; i < count; ++i) {
        auto const download = test::cloudDownload(commons::randomUPID(), ProductDownload::FullProduct);
        batch.insert({download.upid(), {}}, download);
    }
    change([&] { downloads.add(batch, ProductDownload::FullProduct); });
    // Created after the batch was added, so that filling the list is not counted.
    QSignalSpy rebuilds(&connector, &SyncDownloadsConnector::setFullProductsListModelRequested);

    change([&] {
        for (auto const& download : std::as_const(batch)) {
            downloads.setDownloadState(download->downloadId(), ProductDownload::Queued);
        }
        // Checked inside the work, before the worker can turn to its queued events. The first of
        // the 2000 changes has asked for a rebuild at once and the other 1999 have not. Their
        // shared rebuild follows when the worker is drained, which makes 2 in all.
        EXPECT_EQ(rebuilds.size(), 1);
    });

    EXPECT_EQ(rebuilds.size(), 2);
    // The -1 asks for all matches instead of the first. Finding 2000 queued rows shows that no
    // change was lost by sharing a rebuild.
    auto const queued = fullList.match(fullList.index(0), List::StatusRole, List::FullProductDownloadQueuedStatus, -1,
                                       Qt::MatchExactly);
    EXPECT_EQ(queued.size(), count);
}

} // namespace
} // namespace qv::cloud::client
