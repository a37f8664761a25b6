/*
 * Feeds PALDownloadCheck with replies by calling its two retrieval handlers directly, then
 * compares the signals it sent and the batch it offered with what the reply should lead to. A
 * WatchedCheck turns the signals into short words in the order they came, so a test can check
 * order and absence in one comparison. The fixture provides a scanned library with one installed
 * application, two owned products and a mocked cloud, which a refresh reaches as a recorded call.
 * Without products set by the test, the answers concern the owned products; with them, the answers
 * are keyed by product and version.
 */
#include "client/productstate/downloads/PALDownloadCheck.h"

#include "client/productstate/owned/OwnedProductsModel.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/Downloads.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/client/MockHalvexApiImpl.h"
#include "tests/support/products/library/ProductLibrary.h"
#include "tests/support/products/library/TestArtifact.h"
#include "tests/support/qt/Printers.h"

namespace qv::cloud::client {
namespace {

using namespace testing;
using commons::VersionNumber;
using sdk::ArtifactType;
using test::downloadMetadata;
using test::TestArtifact;
using File = ProductDownloadInfo::File;

/// A check with everything that it has signalled.
struct WatchedCheck
{
    // The connections below capture this, so the object has to stay at the address where it was
    // built.
    WatchedCheck(IEasyPAL& pal, HalvexApi& api, ProductDownload::eType type, OwnedProductsModel& owned)
        : check(pal, api, type, owned)
    {
        QObject::connect(&check, &PALDownloadCheck::refreshingChanged,
                         [this](bool refreshing) { events.push_back(refreshing ? "busy" : "idle"); });
        QObject::connect(&check, &PALDownloadCheck::finished, [this](auto status) {
            // A receiver of finished may ask the check itself, so status() has to agree with the
            // signal already while it is being sent.
            EXPECT_EQ(check.status(), status);
            events.push_back(status == PALDownloadCheck::Status::Success ? "success" : "failure");
        });
        // The slot calls back into the check while the signal is still being sent, so a test that
        // receives a batch also covers that re-entry.
        QObject::connect(&check, &PALDownloadCheck::availableDownloads, [this, type](auto const& found, auto ofType) {
            // The application's receiver calls back like this.
            check.setProductsWithVersion(check.productsWithVersion());
            EXPECT_EQ(ofType, type);
            batch = found;
            events.push_back("batch");
        });
    }

    // Empties the list as it returns it, so the next expectation covers just what happened since.
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }

    PALDownloadCheck check;
    ProductDownloadBatch batch;
    std::vector<std::string> events;
};

struct DownloadCheck : Test
{
    // The hints and the installed application are written before the scan, which can find only
    // what is already there. Synth is installed at 1.0.0 and owned, Organ is owned but not
    // installed, and the third product is neither.
    DownloadCheck()
    {
        test::writeProductHints({synth, organ, notOwned});
        test::installApplication(synth, "1.0.0");
        library.scan();
        owned.setOwnedActualProducts({synth.upid, organ.upid});
    }

    // The braced return builds the object directly in the caller's variable. It could not be
    // copied or moved, because it holds a QObject.
    WatchedCheck checkOf(ProductDownload::eType type) { return {library.easyPal(), cloud.api, type, owned}; }

    // Declared first, so that it exists before the library and the cloud are built and is still
    // there when they are destroyed.
    test::TemporaryRoot root;
    test::TestProduct const synth = test::application(1, "Synth");
    test::TestProduct const organ = test::application(2, "Organ");
    test::TestProduct const notOwned = test::application(3, "Not owned");
    test::ProductLibrary library;
    test::MockedHalvexApi cloud;
    OwnedProductsModel owned;
};

// The first refresh comes before the check is enabled, and the first expectation of a single
// "busy" covers it too, which shows that it signalled nothing. Of the three later refreshes, the
// second falls into a run that is under way, so the cloud is asked two times.
TEST_F(DownloadCheck, AsksOnceAtATimeAndOnlyWhileEnabled)
{
    auto updates = checkOf(ProductDownload::Update);
    updates.check.refresh();
    updates.check.setEnabled(true);
    EXPECT_CALL(cloud.calls, startProductDownloadInformationBulkRetrievalJson(ArtifactType::Updates)).Times(2);

    updates.check.refresh();
    updates.check.refresh();
    // News about another type of artifact must not end this run. Even the broken JSON leaves no
    // trace, because the type is compared before the text matters.
    updates.check.productMetadataBulkRetrievalFailed(ArtifactType::FullProducts);
    updates.check.productMetadataBulkRetrievalFinished(ArtifactType::FullProducts, "{");
    EXPECT_THAT(updates.takeEvents(), ElementsAre("busy"));
    updates.check.productMetadataBulkRetrievalFailed(ArtifactType::Updates);
    EXPECT_THAT(updates.takeEvents(), ElementsAre("idle", "failure"));

    // A new run clears the failure of the last one, so the status reads None until this run has
    // ended.
    updates.check.refresh();
    EXPECT_EQ(updates.check.status(), PALDownloadCheck::Status::None);
    updates.check.productMetadataBulkRetrievalFinished(ArtifactType::Updates,
                                                       downloadMetadata({{10, synth, "update_type", "1.1.0"}}));
    // The batch comes before "idle" and "success", so whoever reacts to the end of the run already
    // has the downloads.
    EXPECT_THAT(updates.takeEvents(), ElementsAre("busy", "batch", "idle", "success"));
    EXPECT_THAT(updates.batch.keys(), ElementsAre(ProductDownloadKey{synth.upid, {}}));
}

// No refresh was called, so there is neither "busy" nor "idle", yet the reply is used. Both checks
// get the same text under FullProducts and pick by the type of the entry: 2.0.0 for the full
// product, 3.0.0 for the player. The product that is not owned appears in neither.
TEST_F(DownloadCheck, EachCheckTakesItsOwnTypeOfOwnedProductsFromAReplyThatItDidNotAskFor)
{
    TestArtifact full(10, organ, "new_product_type", "2.0.0");
    // The leading comma lets this entry follow the artifact's first file in the JSON list.
    full.moreFiles = R"(,{"url":"/more","filesize":2500,"type":"zip_type","target_file":"More.zip"})";
    auto const reply =
        downloadMetadata({full, {11, notOwned, "new_product_type", "1.0.0"}, {12, organ, "player_type", "3.0.0"}});
    auto fullProducts = checkOf(ProductDownload::FullProduct);
    auto players = checkOf(ProductDownload::Player);

    fullProducts.check.productMetadataBulkRetrievalFinished(ArtifactType::FullProducts, reply);
    players.check.productMetadataBulkRetrievalFinished(ArtifactType::FullProducts, reply);

    EXPECT_THAT(fullProducts.takeEvents(), ElementsAre("batch", "success"));
    ASSERT_THAT(fullProducts.batch.keys(), ElementsAre(ProductDownloadKey{organ.upid, {}}));
    auto const download = fullProducts.batch.begin()->value();
    EXPECT_EQ(download.downloadId(), full.id);
    EXPECT_EQ(download.name(), "Organ 2.0.0");
    EXPECT_EQ(download.version(), (VersionNumber{2, 0, 0}));
    EXPECT_EQ(download.info(), "What is new");
    EXPECT_EQ(download.state(), ProductDownload::Idle);
    // The expected size is the 2500 of the second file, not the 3500 that both files add up to.
    EXPECT_EQ(download.fileSize(), 2500);
    EXPECT_EQ(download.remainingBytes(), 2500U);
    EXPECT_THAT(download.files(),
                ElementsAre(File{"Installer.dmg", File::TargetDir::InstallDir, 1000, File::Type::Installer, full.url},
                            File{"More.zip", File::TargetDir::DownloadDir, 2500, File::Type::Zip, "/more"}));
    ASSERT_EQ(players.batch.size(), 1);
    EXPECT_EQ(players.batch.begin()->value().version(), (VersionNumber{3, 0, 0}));
}

// Once products with versions are set, those versions count and not the installed ones. Organ at
// 1.0.0 gets the update to 1.1.0. Synth is installed at 1.0.0 but is asked about at 1.1.0, so
// nothing is newer. The third product is older than its update but not owned.
TEST_F(DownloadCheck, AnswersForEveryProductOnAMediumEvenWithoutAnUpdate)
{
    VersionNumber const old{1, 0, 0};
    VersionNumber const current{1, 1, 0};
    auto updates = checkOf(ProductDownload::Update);
    updates.check.setProductsWithVersion({{organ.upid, old}, {synth.upid, current}, {notOwned.upid, old}});

    updates.check.productMetadataBulkRetrievalFinished(ArtifactType::Updates,
                                                       downloadMetadata({{10, organ, "update_type", "1.1.0"},
                                                                         {11, synth, "update_type", "1.1.0"},
                                                                         {12, notOwned, "update_type", "1.1.0"}}));

    EXPECT_THAT(updates.batch.keys(), UnorderedElementsAre(FieldsAre(organ.upid, old), FieldsAre(synth.upid, current),
                                                           FieldsAre(notOwned.upid, old)));
    EXPECT_THAT(updates.batch.value({organ.upid, old}), Optional(Property(&ProductDownload::baseVersion, old)));
    // Both keys are in the batch, as checked above, so an empty value is an answer in itself:
    // there is no update for this product.
    EXPECT_EQ(updates.batch.value({synth.upid, current}), std::nullopt);
    EXPECT_EQ(updates.batch.value({notOwned.upid, old}), std::nullopt);
}

// Half of the JSON text cannot be parsed, so the run fails, but the batch from the first reply is
// offered again before the failure is signalled. The third reply shows that the failure does not
// stick.
TEST_F(DownloadCheck, ADamagedReplyFailsThatRunButOffersWhatWasKnown)
{
    auto const reply = downloadMetadata({{10, synth, "update_type", "1.1.0"}});
    auto updates = checkOf(ProductDownload::Update);
    updates.check.productMetadataBulkRetrievalFinished(ArtifactType::Updates, reply);
    auto const known = updates.batch;

    updates.check.productMetadataBulkRetrievalFinished(ArtifactType::Updates, reply.substr(0, reply.size() / 2));
    EXPECT_EQ(updates.batch, known);
    updates.check.productMetadataBulkRetrievalFinished(ArtifactType::Updates, reply);

    EXPECT_THAT(updates.takeEvents(), ElementsAre("batch", "success", "batch", "failure", "batch", "success"));
}

// In contrast to a damaged reply, no batch is sent here at all, since an empty one would read as
// "no update". The reply itself is valid JSON; the error comes from the query that follows it.
TEST_F(DownloadCheck, ALibraryThatCannotAnswerDoesNotPassForThereBeingNoUpdate)
{
    // Calls without an expectation get a default result and no warning, so the failing query is
    // the one thing the test sets up.
    NiceMock<MockEasyPAL> pal;
    EXPECT_CALL(pal, getAvailableDownloads(QV::PA::eDownloadTypeUpdate, _, _))
        .WillOnce(Return(QV::PA::ERROR_PRODUCT_SCAN_NOT_DONE));
    WatchedCheck updates(pal, cloud.api, ProductDownload::Update, owned);
    updates.check.setProductsWithVersion({{organ.upid, {1, 0, 0}}});

    updates.check.productMetadataBulkRetrievalFinished(ArtifactType::Updates, "{}");

    EXPECT_THAT(updates.takeEvents(), ElementsAre("failure"));
}

} // namespace
} // namespace qv::cloud::client
