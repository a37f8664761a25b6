/*
 * Covers the dialogs that move one product or a whole batch, with both connectors attached to one
 * mocked relocation model on a worker thread. Folder checks show their result as soon as the
 * request returns, while relocations are queued and seen after a drain. Batch states travel the
 * other way: the model announces them on the worker, and this thread must process its events
 * before the view model changes. The mock accepts exactly one folder for each location, so a test
 * makes a wrong choice simply by using another location's folder.
 */
#include "client/common/Conversions.h"
#include "client/common/MetaTypes.h"
#include "client/deployment/MetaTypes.h"
#include "client/deployment/relocation/ProductRelocationModel.h"
#include "client/viewmodels/relocation/ProductBatchRelocationConnector.h"
#include "client/viewmodels/relocation/ProductBatchRelocationViewModel.h"
#include "client/viewmodels/relocation/ProductRelocationConnector.h"
#include "client/viewmodels/relocation/ProductRelocationViewModel.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/SignalLog.h"
#include "tests/support/qt/WorkerThread.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::StartsWith;
using Batch = ProductBatchRelocationViewModel;

/// Accepts for each location the one folder that is named after it.
struct Relocations : ProductRelocationModel
{
    MOCK_METHOD(void, relocateProduct, (commons::UPID const&, QUrl const&, QUrl const&, QUrl const&, QUrl const&),
                (const, override));
    MOCK_METHOD(void, batchRelocateContentProducts, (QUrl const&), (const, override));
    MOCK_METHOD(void, updateBrokenContentProducts, (InstalledProductsList const&), (override));

    bool isValidContentLocation(commons::UPID const&, QUrl const& folder) const override { return folder == content; }
    bool isValidInstallLocation(commons::UPID const&, QUrl const& folder) const override { return folder == app; }
    bool isValidVstLocation(commons::UPID const&, QUrl const& folder) const override { return folder == vst; }
    bool isValidVst64Location(commons::UPID const&, QUrl const& folder) const override { return folder == vst64; }
    bool isValidContentBaseLocation(QUrl const& folder) const override { return folder == base; }
    bool areSameVstDirectories(QUrl const& left, QUrl const& right) const override { return left == right; }

    QUrl const content{"file:///content"};
    QUrl const app{"file:///app"};
    QUrl const vst{"file:///vst"};
    QUrl const vst64{"file:///vst64"};
    QUrl const base{"file:///base"};
};

class RelocationDialogs : public testing::Test
{
protected:
    // Queued signals copy their arguments through Qt's type registry, so the types must be
    // registered before the first one crosses threads.
    static void SetUpTestSuite()
    {
        registerCommonMetaTypes();
        registerDeploymentMetaTypes();
    }

    // Fixed order for the comparisons: content, install, VST, VST64.
    auto errors() const
    {
        return std::array{single.contentError().toStdString(), single.installError().toStdString(),
                          single.vstError().toStdString(), single.vst64Error().toStdString()};
    }

    auto outcome() const
    {
        return std::tuple{batch.state(), batch.numberOfSuccessfulRelocations(), batch.numberOfFailedRelocations()};
    }

    // Each plug-in request takes the folder to be judged first and the other plug-in folder
    // second, hence the swapped arguments in the last two calls.
    void validate(QUrl const& content, QUrl const& app, QUrl const& vst, QUrl const& vst64)
    {
        single.requestLibraryPathValidation(upid, content);
        single.requestInstallPathValidation(upid, app);
        single.requestVstPathValidation(upid, vst, vst64);
        single.requestVst64PathValidation(upid, vst64, vst);
    }

    // Announces a state together with fixed counts, 2 failed and 3 successful. They stay the same
    // for every state, so whatever differs in outcome() is the connector's choice. The signal is
    // emitted on the worker and reaches the batch when this thread processes its events.
    void report(BatchRelocationState state)
    {
        worker.run([&] { Q_EMIT model.batchRelocationStateChanged(state, 2, 3); });
        QCoreApplication::processEvents();
    }

    commons::UPID const product = commons::randomUPID();
    QString const upid = toQString(product);
    testing::StrictMock<Relocations> model;
    ProductRelocationViewModel single;
    Batch batch;
    ProductRelocationConnector singleConnector{single, model};
    ProductBatchRelocationConnector batchConnector{batch, model};
    test::WorkerThread worker{&model};
};

TEST_F(RelocationDialogs, JudgeEachFolderByItsOwnRule)
{
    // Each folder is valid, but for a different location. The two plug-in folders are swapped and
    // still differ from each other, so the rule against equal folders does not interfere.
    validate(model.app, model.content, model.vst64, model.vst);
    EXPECT_THAT(errors(), ElementsAre(StartsWith("The content location"), StartsWith("The install location"),
                                      StartsWith("The VST location"), StartsWith("The VST64 location")));

    validate(model.content, model.app, model.vst, model.vst64);
    EXPECT_THAT(errors(), ElementsAre("", "", "", ""));

    // Empty folders match none of the accepted ones, and whatever errors they leave must be gone
    // after the reset. The request with an unreadable identifier must then add no new error.
    validate({}, {}, {}, {});
    single.resetErrors();
    single.requestLibraryPathValidation("undefined", {});
    EXPECT_THAT(errors(), ElementsAre("", "", "", ""));
}

TEST_F(RelocationDialogs, MarkBothPlugInFoldersWhenTheyAreTheSame)
{
    // Either request has to find the clash and give the same result, whichever field the user
    // edited last.
    for (auto const request : {&ProductRelocationViewModel::requestVstPathValidation,
                               &ProductRelocationViewModel::requestVst64PathValidation}) {
        single.resetErrors();
        (single.*request)(upid, model.vst, model.vst);
        // The text appears once, at the VST field. The VST64 field gets a single space, which
        // makes its error non-empty without repeating the words.
        EXPECT_THAT(errors(), ElementsAre("", "", "VST 32 and VST 64 directories must be different", " "));
    }

    // A valid pair clears the error of the field that was checked; the space at the other field
    // stays until that one is checked or the errors are reset.
    single.requestVstPathValidation(upid, model.vst, model.vst64);
    EXPECT_THAT(errors(), ElementsAre("", "", "", " "));
}

TEST_F(RelocationDialogs, RelocateOnTheWorkerThread)
{
    auto const onWorker = [this] { EXPECT_TRUE(worker.isCurrent()); };
    EXPECT_CALL(model, relocateProduct(product, model.content, model.app, model.vst, model.vst64)).WillOnce(onWorker);
    EXPECT_CALL(model, batchRelocateContentProducts(model.base)).WillOnce(onWorker);

    single.relocateProduct(upid, model.content, model.app, model.vst, model.vst64);
    // Dropped because of its identifier; the strict mock would report a second relocation.
    single.relocateProduct("undefined", model.content, {}, {}, {});
    batch.batchRelocateProducts(model.base);
    worker.drain();
}

TEST_F(RelocationDialogs, ShowTheCountsThatBelongToABatchsOutcome)
{
    test::SignalLog emitted{batch};
    report(BatchRelocationState::PartialSuccess);
    EXPECT_THAT(outcome(), FieldsAre(Batch::PartialSuccess, 3U, 2U));
    // Both counts change before the state does, so whoever reacts to "stateChanged" already reads
    // the matching numbers.
    EXPECT_THAT(emitted.take(), ElementsAre("numberOfSuccessfulRelocationsChanged", "numberOfFailedRelocationsChanged",
                                            "stateChanged"));

    // The reported 2 and 3 are not shown while a batch is running, and the counts of the previous
    // batch are cleared.
    report(BatchRelocationState::InProgress);
    EXPECT_THAT(outcome(), FieldsAre(Batch::InProgress, 0U, 0U));
    // A success shows the 3 but no failures, and a failure below shows the 2 but no successes.
    // Only a partial success shows both.
    report(BatchRelocationState::Success);
    EXPECT_THAT(outcome(), FieldsAre(Batch::Success, 3U, 0U));
    report(BatchRelocationState::Failure);
    // A bare number instead of a named state must leave the outcome as the failure before it set
    // it.
    report(static_cast<BatchRelocationState>(5));
    EXPECT_THAT(outcome(), FieldsAre(Batch::Failure, 0U, 2U));
}

TEST_F(RelocationDialogs, ForgetABatchButNotHowManyProductsAreBroken)
{
    // Emitted on this thread, where the batch lives too, so it arrives without a trip through the
    // event loop.
    Q_EMIT model.numberOfRelocatableProductsChanged(4);
    report(BatchRelocationState::PartialSuccess);
    batch.verifyBatchRelocateContentPath(model.base);
    EXPECT_EQ(batch.error(), "");
    batch.verifyBatchRelocateContentPath(model.app);
    EXPECT_EQ(batch.error(), "The content base directory is not a valid directory. Does it exists?");

    batch.reset();

    EXPECT_THAT(outcome(), FieldsAre(Batch::Idle, 0U, 0U));
    EXPECT_EQ(batch.error(), "");
    // The reset clears state, counts and error, but this number describes the installed products
    // and not the finished batch, so the 4 remains.
    EXPECT_EQ(batch.numberOfRelocatableProducts(), 4U);
}

} // namespace
} // namespace qv::cloud::client
