/*
 * Checks that an installation the queue reports as successful is confirmed only once a products
 * scan finds the product in the expected version. The tests play both ends: they emit the signals
 * of the mocked queue and scan, and watch what the wrapping manager emits in turn. The strict
 * mocks turn an unplanned call on either of them into a failure.
 */
#include "client/deployment/installation/InstallerManagerWithProductsScan.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/installations/ProductReinstallationModel.h"
#include "tests/client/deployment/Journal.h"
#include "tests/client/deployment/installation/Jobs.h"
#include "tests/support/client/MockInstalledProductsScan.h"

namespace qv::cloud::client {
namespace {

using namespace testing;

class VerificationTest : public Test
{
protected:
    // Each call demands that the product list is read exactly once for this finished scan, even
    // after the confirmation; a second read would exceed WillOnce.
    void finishScan(InstalledProductsList const& products)
    {
        EXPECT_CALL(scan, products).WillOnce(Return(products));
        Q_EMIT scan.finished(InstalledProductsScan::Status::Succeeded);
    }

    StrictMock<test::MockInstallerManager> queue;
    StrictMock<MockInstalledProductsScan> scan;
    ProductDownloadsModel downloads;
    ProductReinstallationModel reinstallations{downloads};
    InstallerManagerWithProductsScan verifying{queue, scan, reinstallations};
    InstallableArtifact const artifact = test::job("Tool");
};

TEST_F(VerificationTest, RescansAnInstalledProductAndConfirmsItOnceInItsVersion)
{
    MockFunction<void(InstallableArtifact const&, bool)> confirmed;
    QObject::connect(&verifying, &InstallerManager::succeeded, confirmed.AsStdFunction());
    reinstallations.setIsReinstallation(artifact.upid, true);
    InstalledProduct const installed{.upid = artifact.upid, .version = {2, 0, 1}};
    // Newer expectations are tried first, so this one catches a confirmation that comes too early,
    // while the one set further down allows exactly one.
    EXPECT_CALL(confirmed, Call).Times(0);
    EXPECT_CALL(queue, enqueue(ElementsAre(artifact)));
    verifying.enqueue({artifact});

    EXPECT_CALL(scan, refresh(artifact.upid));
    Q_EMIT queue.succeeded(artifact, false);
    // This job was never enqueued here, so it must not cause another refresh.
    Q_EMIT queue.succeeded(test::job("Not ours"), false);
    finishScan({});
    finishScan({{.upid = artifact.upid, .version = {2, 0, 2}}});

    // The flag is true although the queue emitted false: it follows the reinstallation mark set
    // before enqueueing.
    EXPECT_CALL(confirmed, Call(artifact, true));
    finishScan({installed});
    finishScan({installed});
}

TEST_F(VerificationTest, PassesOnEverythingButSuccessAndRestart)
{
    test::Journal journal;
    journal.record(verifying, &InstallerManager::enqueued, "enqueued");
    journal.record(verifying, &InstallerManager::started, "started");
    journal.record(verifying, &InstallerManager::progress, "progress");
    journal.record(verifying, &InstallerManager::failed, "failed");
    journal.record(verifying, &InstallerManager::restartRequired, "restart");
    EXPECT_CALL(queue, neverInstalledBefore).WillOnce(Return(true));

    Q_EMIT queue.enqueued(artifact);
    Q_EMIT queue.started(artifact);
    Q_EMIT queue.progress(artifact, 0.5F);
    Q_EMIT queue.failed(artifact, {});
    Q_EMIT queue.restartRequired();

    // The restart signal is recorded as well, but must not arrive.
    EXPECT_THAT(journal.entries(), ElementsAre("enqueued", "started", "progress", "failed"));
    EXPECT_TRUE(verifying.neverInstalledBefore());
}

} // namespace
} // namespace qv::cloud::client
