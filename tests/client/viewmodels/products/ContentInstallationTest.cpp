/*
 * Drives the content installation view model through its connector, with strict mocks in place of
 * the installation and the orchestrator. Both mocks live on a worker thread. A path check has to
 * show its verdict by the time the call returns, whereas a deployment is queued and is seen after
 * the worker has been drained.
 */
#include "client/viewmodels/content/ContentInstallationViewModelConnector.h"

#include "client/common/Conversions.h"
#include "client/common/MetaTypes.h"
#include "client/deployment/content/ContentDeploymentOrchestrator.h"
#include "client/viewmodels/content/ContentInstallationViewModel.h"
#include "tests/support/client/MockContentInstallation.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/WorkerThread.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using Path = boost::filesystem::path;

struct MockContentOrchestrator : ContentDeploymentOrchestrator
{
    MOCK_METHOD(void, deployByUpid, (commons::UPID const&, QString const&, bool), (override));
};

class ContentDialog : public testing::Test
{
protected:
    static void SetUpTestSuite() { registerCommonMetaTypes(); }

    commons::UPID const upid = commons::randomUPID();
    // The encoded space and umlaut must reach the mocks decoded, as "/My Libraries/Flügel", both
    // as a boost path and as a QString.
    QUrl const folder{"file:///My%20Libraries/Fl%C3%BCgel"};
    testing::StrictMock<MockContentInstallation> installation;
    testing::StrictMock<MockContentOrchestrator> orchestrator;
    ContentInstallationViewModel viewModel;
    ContentInstallationViewModelConnector connector{installation, orchestrator, viewModel};
    // Declared last and so destroyed first, while the mocks that it runs are still alive.
    test::WorkerThread worker{&installation, &orchestrator};
};

TEST_F(ContentDialog, JudgesAFolderAtOnce)
{
    for (auto const& [answer, shown] :
         {std::pair{QV::PA::eLocationInvalid, ContentInstallationViewModel::Invalid},
          std::pair{QV::PA::eLocationWrongProduct, ContentInstallationViewModel::WrongLibrary},
          std::pair{QV::PA::eLocationValid, ContentInstallationViewModel::Valid}}) {
        EXPECT_CALL(installation, libraryPathIsValid(upid, Path{"/My Libraries/Flügel"}))
            .WillOnce(testing::Return(answer));
        viewModel.validatePathForUpid(toQString(upid), folder);
        EXPECT_EQ(viewModel.error(), shown);
    }
}

TEST_F(ContentDialog, DeploysOnTheWorkerThreadAndOnlyForAnIdentifier)
{
    EXPECT_CALL(orchestrator, deployByUpid(upid, QString{"/My Libraries/Flügel"}, true)).WillOnce([this] {
        EXPECT_TRUE(worker.isCurrent());
    });
    // A missing folder does not drop the request; it arrives as an empty string.
    EXPECT_CALL(orchestrator, deployByUpid(upid, QString{}, false));

    viewModel.addLibraryByUpid(toQString(upid), folder, true);
    viewModel.addLibraryByUpid(toQString(upid), {}, false);
    // A script's undefined turns into this text. It is no UPID, and the strict mocks fail the test
    // if either call gets through.
    viewModel.addLibraryByUpid("undefined", folder, true);
    viewModel.validatePathForUpid("undefined", folder);
    worker.drain();
}

} // namespace
} // namespace qv::cloud::client
