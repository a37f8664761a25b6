/*
 * Checks when the scan view models show that something is refreshing and what their own refresh
 * sets off. The sources are a scan of installed products, a check of owned products and download
 * checks for different kinds of product; the first two are mocks, while the download checks are
 * real and talk to a mocked cloud. A view model follows one or several of these sources and is
 * refreshing as long as one of them is.
 */
#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/owned/OwnedProductsCheck.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "client/viewmodels/scans/DownloadScanViewModel.h"
#include "client/viewmodels/scans/DownloadScanViewModelConnector.h"
#include "client/viewmodels/scans/InstalledProductsScanViewModel.h"
#include "client/viewmodels/scans/InstalledProductsScanViewModelConnector.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/client/MockHalvexApiImpl.h"
#include "tests/support/client/MockInstalledProductsScan.h"
#include "tests/support/qt/WorkerThread.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::Return;

struct MockOwnedProductsCheck : OwnedProductsCheck
{
    MOCK_METHOD(void, setEnabled, (bool), (override));
    MOCK_METHOD(void, refresh, (), (override));
    MOCK_METHOD(void, reset, (), (override));
    MOCK_METHOD(bool, refreshing, (), (const, override));
    MOCK_METHOD(QSet<commons::UPID>, ownedProducts, (), (const, override));
    MOCK_METHOD(QVector<commons::UPID>, ownedBundles, (), (const, override));
};

// Changes the mock's answer before the signal goes out, so a listener that asks refreshing() again
// instead of using the argument gets the same value.
template <typename Source>
void setRefreshing(Source& source, bool refreshing)
{
    ON_CALL(source, refreshing).WillByDefault(Return(refreshing));
    Q_EMIT source.refreshingChanged(refreshing);
}

class ScanViewModels : public testing::Test
{
protected:
    // A check has to be enabled before its refresh sends a request. The request stays unanswered,
    // which keeps the check refreshing until finish() is called.
    void start(PALDownloadCheck& check)
    {
        EXPECT_CALL(cloud.calls, startProductDownloadInformationBulkRetrievalJson);
        check.setEnabled(true);
        check.refresh();
    }

    // Ends the refresh with a failure, which needs no product data and stops the check just as
    // well for these tests.
    static void finish(PALDownloadCheck& check)
    {
        check.productMetadataBulkRetrievalFailed(sdk::ArtifactType::FullProducts);
    }

    testing::NiceMock<MockEasyPAL> pal;
    test::MockedHalvexApi cloud;
    OwnedProductsModel ownedProducts;
    testing::NiceMock<MockInstalledProductsScan> scan;
    testing::NiceMock<MockOwnedProductsCheck> owned;
    PALDownloadCheck updates{pal, cloud.api, ProductDownload::Update, ownedProducts};
    PALDownloadCheck fullProducts{pal, cloud.api, ProductDownload::FullProduct, ownedProducts};
    PALDownloadCheck players{pal, cloud.api, ProductDownload::Player, ownedProducts};
};

TEST_F(ScanViewModels, TheProductsToInstallRefreshUntilTheirLastSourceHasStopped)
{
    // The scan is already running when the connector is made, so the view model must take over the
    // present state and not just later changes.
    setRefreshing(scan, true);
    DownloadScanViewModel viewModel;
    DownloadScanViewModelConnector const connector{viewModel, scan, owned, fullProducts, players};
    EXPECT_TRUE(viewModel.refreshing());

    // Refreshing the view model starts with the owned products; the download checks are started by
    // hand further down.
    EXPECT_CALL(owned, refresh).WillOnce([this] { setRefreshing(owned, true); });
    viewModel.refresh();
    setRefreshing(scan, false);
    EXPECT_TRUE(viewModel.refreshing());

    // Each source starts before the previous one stops, so at no point are all of them idle. The
    // view model has to stay refreshing across the handovers from scan to owned products, full
    // products and players.
    start(fullProducts);
    setRefreshing(owned, false);
    EXPECT_TRUE(viewModel.refreshing());

    start(players);
    finish(fullProducts);
    EXPECT_TRUE(viewModel.refreshing());

    finish(players);
    EXPECT_FALSE(viewModel.refreshing());
}

TEST_F(ScanViewModels, TheUpdatesFollowTheScanAndRefreshTheirCheck)
{
    DownloadScanViewModel viewModel;
    DownloadScanViewModelConnector const connector{viewModel, scan, updates};
    for (bool const refreshing : {true, false}) {
        setRefreshing(scan, refreshing);
        EXPECT_EQ(viewModel.refreshing(), refreshing);
    }

    EXPECT_CALL(cloud.calls, startProductDownloadInformationBulkRetrievalJson);
    updates.setEnabled(true);
    // With the scan at rest, the view model is refreshing because of the update check alone, whose
    // request has not been answered.
    viewModel.refresh();
    EXPECT_TRUE(viewModel.refreshing());
}

TEST_F(ScanViewModels, AScanOfTheInstalledProductsDoesNotBlockTheWindow)
{
    setRefreshing(scan, true);
    InstalledProductsScanViewModel viewModel;
    InstalledProductsScanViewModelConnector const connector{viewModel, scan};
    // Takes the scan over after the connector is made; from here on its refresh must run on the
    // worker and its signals come back queued.
    test::WorkerThread worker{&scan};
    EXPECT_TRUE(viewModel.refreshing());

    // The scan finishes within its own refresh, on the worker, so the news that it has stopped
    // waits in this thread's event queue.
    EXPECT_CALL(scan, refresh()).WillOnce([&] {
        EXPECT_TRUE(worker.isCurrent());
        setRefreshing(scan, false);
    });
    viewModel.refresh();
    // Draining waits for the refresh to have run, and processing events then delivers its signal.
    // Without the second step the view model would still show the scan as running.
    worker.drain();
    QCoreApplication::processEvents();

    EXPECT_FALSE(viewModel.refreshing());
}

} // namespace
} // namespace qv::cloud::client
