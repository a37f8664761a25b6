/*
 * Checks how requests for deployments travel from the view model to the orchestrator, and how the
 * two bulk buttons are enabled. In the request tests the connector turns identifier strings into
 * typed ones and queues the calls for a worker thread, so each test drains the worker before it
 * looks at the results. A request with an unreadable identifier must leave no trace at all. The
 * button test needs no worker and sees its changes at once.
 */
#include "client/common/Conversions.h"
#include "client/common/MetaTypes.h"
#include "client/productlists/DeployableProductsAvailableCheck.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/installations/ProductReinstallationModel.h"
#include "client/viewmodels/deployment/DeployableProductsAvailableViewModel.h"
#include "client/viewmodels/deployment/DeployableProductsAvailableViewModelConnector.h"
#include "client/viewmodels/deployment/DeploymentOrchestratorViewModel.h"
#include "client/viewmodels/deployment/DeploymentOrchestratorViewModelConnector.h"
#include "tests/support/client/MockDeploymentOrchestrator.h"
#include "tests/support/qt/WorkerThread.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

class DeploymentRequests : public testing::Test
{
protected:
    static void SetUpTestSuite() { registerCommonMetaTypes(); }

    commons::UPID const upid = commons::randomUPID();
    commons::DownloadID const id{commons::randomUuid().bytes};
    ProductDownloadsModel downloads;
    ProductReinstallationModel reinstallations{downloads};
    testing::StrictMock<MockDeploymentOrchestrator> orchestrator;
    DeploymentOrchestratorViewModel viewModel;
    DeploymentOrchestratorViewModelConnector connector{viewModel, orchestrator, reinstallations};
    test::WorkerThread worker{&orchestrator, &reinstallations};
};

TEST_F(DeploymentRequests, ReachTheWorkerThreadInOrder)
{
    // Makes the order of the expectations below binding, so calls that overtake one another on
    // their way to the worker fail the test.
    testing::InSequence const sequence;
    EXPECT_CALL(orchestrator, deploy(id)).WillOnce([this] { EXPECT_TRUE(worker.isCurrent()); });
    EXPECT_CALL(orchestrator, pause(upid));
    EXPECT_CALL(orchestrator, cancel(upid));
    EXPECT_CALL(orchestrator, deployAllFromNotInstalled);
    EXPECT_CALL(orchestrator, deployAllFromAvailableUpdates);

    // The identifier is accepted in braces here and must still equal the plain id that the mock
    // expects. The last argument asks for the product to be marked as a reinstallation.
    viewModel.deploy('{' + toQString(id) + '}', toQString(upid), true);
    viewModel.pause(toQString(upid));
    viewModel.cancel(toQString(upid));
    viewModel.deployAllFromNotInstalled();
    viewModel.deployAllFromAvailableUpdates();
    worker.drain();

    // The mark is still there after the pause and the cancellation of the same product.
    EXPECT_TRUE(reinstallations.isReinstallation(upid));
}

TEST_F(DeploymentRequests, AreDroppedWholeWhenAnIdentifierIsNone)
{
    // One good identifier is not enough: the UPID is valid here, yet neither the deployment nor
    // the reinstallation mark may come of it.
    viewModel.deploy("undefined", toQString(upid), true);
    viewModel.deploy(toQString(id), "", true);
    viewModel.pause("1234");
    viewModel.cancel({});
    worker.drain();

    EXPECT_FALSE(reinstallations.isReinstallation(upid));
}

TEST(BulkButtons, FollowTheirOwnLists)
{
    ProductDownloadsModel const downloads;
    DeployableProductsAvailableCheck check{downloads};
    DeployableProductsAvailableViewModel viewModel;
    DeployableProductsAvailableViewModelConnector const connector{viewModel, check};

    check.numberOfDeployableProductsAvailable(ProductDownload::Update, {{.name = "Lumbra"}});
    EXPECT_TRUE(viewModel.updateAllEnabled());
    EXPECT_FALSE(viewModel.installAllEnabled());

    // Each list moves its own button: one full product enables installing, and an empty list of
    // updates disables updating again.
    check.numberOfDeployableProductsAvailable(ProductDownload::FullProduct, {{.name = "Lumbra"}});
    check.numberOfDeployableProductsAvailable(ProductDownload::Update, {});
    EXPECT_FALSE(viewModel.updateAllEnabled());
    EXPECT_TRUE(viewModel.installAllEnabled());
}

} // namespace
} // namespace qv::cloud::client
