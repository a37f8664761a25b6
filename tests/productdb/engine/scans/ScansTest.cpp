#include "productdb/database/cache/EngineDB.h"
#include "productdb/database/products/ProductDB.h"
#include "productdb/engine/resources/ResourceManager.h"
#include "productdb/engine/scans/ProductResourceScan.h"
#include "productdb/engine/scans/ProductScan.h"
#include "tests/productdb/engine/EngineFixture.h"
#include "tests/support/Files.h"
#include "tests/support/Wait.h"
#include "tests/support/products/library/TestArtifact.h"

#include <boost/filesystem/operations.hpp>

#include <array>
#include <future>
#include <thread>

namespace QV::FY3 {
namespace {

using namespace PA;
using namespace qv::test;
using namespace testing;

/// Runs a step of the test on the scan's thread, at each message of one kind.
class Hook final : public ScanClient
{
public:
    Hook(eOperationCBEvent event, std::function<void()> step)
        : m_event(event)
        , m_step(std::move(step))
    {
    }

    void onPAOperationMsg(tMessageInfo const& info, eError error, OperationData const& data) override
    {
        if (info.event == m_event) {
            m_step();
        }
        ScanClient::onPAOperationMsg(info, error, data);
    }

private:
    eOperationCBEvent m_event;
    std::function<void()> m_step;
};

class Scans : public EngineFixture
{
protected:
    Scans()
    {
        writeProductHints({drums, synth});
        EXPECT_EQ(engine.init(), ERROR_NO_ERROR);
    }

    static void shipImage(boost::filesystem::path const& folder, std::string const& product)
    {
        auto const resource = folder / "PAResources/image" / product;
        writeFile(resource / "cover.png", "picture");
        writeFile(resource / "about.meta",
                  "<resource version='1.0'><name>" + product + "</name><type>image</type></resource>");
    }

    /// A scan starts only when the resource scan before it has ended.
    void scanWithResources()
    {
        scan();
        EXPECT_EQ(engine.startLoadProductInfos(nullptr, id, "", true), ERROR_NO_ERROR);
    }

    TestProduct const drums = content(1, "Drums");
    TestProduct const synth = application(2, "Synth");
    boost::filesystem::path const drumsFolder = installContent(drums, "1.2.0");
    boost::filesystem::path const managedImages = root / "Users/Shared/QV Resources/image";
    std::string text;
};

TEST_F(Scans, ReportEachRecordThenTheirEndAndNotifyAllClients)
{
    engine.registerClient(&client);
    ASSERT_EQ(engine.startCompleteScan(&client, id, true), ERROR_NO_ERROR);

    auto const messages = client.messages();
    ASSERT_EQ(messages.size(), 3U);
    EXPECT_THAT(messages[1].info, FieldsAre(id, eOperationCompleteScan, eEventProgress));
    EXPECT_EQ(messages[1].data.text, "Synth");
    EXPECT_THAT(messages[1].data.payload<tProgressData>(), Pointee(FieldsAre(1U, 2U, 0U, 0U, 0, 0)));
    EXPECT_THAT(messages[2].info, FieldsAre(id, eOperationCompleteScan, eEventFinished));
    EXPECT_THAT(client.notifications(), ElementsAre(eNotificationScanFinished));
    EXPECT_GE(id, 10000U);
}

TEST_F(Scans, LoadInformationFromAGivenFileOrFolder)
{
    auto const inFile = content(3, "In file");
    auto const inFolder = content(4, "In folder");
    scan();
    for (auto const& source : {writeProductHints({inFile}, root / "One.xml"),
                               writeProductHints({inFolder}, root / "Hints/Two.xml").parent_path(), root / "Missing"}) {
        EXPECT_EQ(engine.startLoadProductInfos(nullptr, id, source.string(), true), ERROR_NO_ERROR);
    }

    LockedProduct product;
    EXPECT_EQ(engine.getProduct(inFile.upid, product, true), ERROR_NO_ERROR);
    EXPECT_EQ(engine.getProduct(inFolder.upid, product, true), ERROR_NO_ERROR);
}

TEST_F(Scans, MakeOthersWaitOrFailWhileTheyRun)
{
    scan();
    std::promise<void> release;
    Hook paused(eEventProgress, [released = release.get_future().share()] { released.wait(); });
    ASSERT_EQ(engine.startCompleteScan(&paused, id, false), ERROR_NO_ERROR);

    EXPECT_EQ(engine.startLoadProductInfos(nullptr, id, "", true), ERROR_ENGINE_BUSY);
    EXPECT_EQ(engine.productGetProductName(drums.upid, text, false), ERROR_ENGINE_BUSY);
    EXPECT_EQ(engine.productSetContentDir(drums.upid, "System:", false), ERROR_ENGINE_BUSY);
    auto waiting = std::async(std::launch::async, [&] { return engine.productGetProductName(drums.upid, text, true); });

    release.set_value();
    EXPECT_EQ(waiting.get(), ERROR_NO_ERROR);
    EXPECT_EQ(text, "Drums");
    EXPECT_EQ(paused.awaitResult(), ERROR_NO_ERROR);
}

TEST_F(Scans, HoldUpAnImportWithoutCostingAWaitingCallerItsDownload)
{
    scan();
    TestArtifact const update(1, drums, "update_type", "2.0.0");
    std::promise<void> release;
    Hook paused(eEventProgress, [released = release.get_future().share()] { released.wait(); });
    ASSERT_EQ(engine.startCompleteScan(&paused, id, false), ERROR_NO_ERROR);

    auto import =
        std::async(std::launch::async, [&] { return engine.parseAndAddDownloadMetadata(downloadMetadata({update})); });
    std::vector<qv::commons::UPID> products;
    EXPECT_TRUE(waitUntil([&] { return engine.updateGetProducts(update.id, products) == ERROR_ENGINE_BUSY; }));
    qv::commons::UPID upid;
    auto waiting = std::async(std::launch::async, [&] { return engine.updateGetUPID(update.id, upid, true); });

    release.set_value();
    EXPECT_EQ(import.get(), ERROR_NO_ERROR);
    EXPECT_EQ(waiting.get(), ERROR_NO_ERROR);
    EXPECT_EQ(upid, drums.upid);
    std::vector<qv::commons::DownloadID> available;
    EXPECT_EQ(engine.getAvailableDownloads(eDownloadTypeAll, available, true), ERROR_NO_ERROR);
    EXPECT_THAT(available, ElementsAre(update.id));
    EXPECT_EQ(paused.awaitResult(), ERROR_NO_ERROR);
}

TEST_F(Scans, OutliveTheirWaitersHoweverSoonTheNextOneEnds)
{
    scan();
    auto const scanAndAbort = [&] {
        for (int started = 0; started < 30;) {
            unsigned int ownId = 0;
            auto const result = engine.startProductScan(nullptr, ownId, drums.upid, eAfterScanResourceScan, "", true);
            EXPECT_THAT(result, AnyOf(ERROR_NO_ERROR, ERROR_OPERATION_ABORT, ERROR_ENGINE_BUSY));
            started += result != ERROR_ENGINE_BUSY ? 1 : 0;
            EXPECT_EQ(engine.abortOperation(eOperationProductScan, true), ERROR_NO_ERROR);
        }
    };
    std::array const threads{std::jthread(scanAndAbort), std::jthread(scanAndAbort), std::jthread(scanAndAbort)};
}

TEST_F(Scans, AreBookedBeforeTheirClientHearsOfTheEnd)
{
    auto seenByClient = ERROR_UNKNOWN;
    Hook atEnd(eEventFinished, [&] { seenByClient = engine.productGetProductName(drums.upid, text, false); });
    ASSERT_EQ(engine.startCompleteScan(&atEnd, id, true), ERROR_NO_ERROR);
    EXPECT_EQ(seenByClient, ERROR_NO_ERROR);

    for (int round = 0; round < 100; ++round) {
        ScanClient next;
        ASSERT_EQ(engine.startProductScan(&next, id, drums.upid, eAfterScanNothing, "", false), ERROR_NO_ERROR);
        ASSERT_EQ(next.awaitResult(), ERROR_NO_ERROR);
    }
}

TEST_F(Scans, AreAbortedBetweenTheirTwoParts)
{
    scan();
    LockedProduct blocksTheScan;
    ASSERT_EQ(engine.getDetectedProduct(drums.upid, blocksTheScan, true), ERROR_NO_ERROR);
    ASSERT_EQ(engine.startCompleteScan(&client, id, false), ERROR_NO_ERROR);
    EXPECT_EQ(engine.abortOperation(eOperationProductScan, true), ERROR_NO_ERROR);
    EXPECT_EQ(engine.abortOperation(eOperationCompleteScan, false), ERROR_NO_ERROR);
    blocksTheScan = {};

    EXPECT_EQ(client.awaitResult(), ERROR_OPERATION_ABORT);
    EXPECT_THAT(client.messages(), SizeIs(1));
}

TEST_F(Scans, ThatAreCutShortByTheShutDownLeaveTheGateOpen)
{
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(engine.startCompleteScan(&client, id, false), ERROR_NO_ERROR);
        engine.deInit();
        ASSERT_EQ(engine.init(), ERROR_NO_ERROR);
    }
}

TEST_F(Scans, ThatCannotStartOpenTheirGateAgain)
{
    AccessGate gate;
    locked_pointer<ProductDB> const products;
    auto scan = std::make_shared<ProductScan>(engine, tScanRequest{.kind = eOperationResourceScan}, gate.hold(false),
                                              nullptr, products);
    EXPECT_FALSE(gate.pass(false));

    EXPECT_EQ(engine.startOperation(&client, id, std::move(scan), true), ERROR_UNKNOWN);
    EXPECT_TRUE(gate.pass(false));
    EXPECT_THAT(client.messages(), IsEmpty());
}

TEST_F(Scans, TakeOverTheResourcesOfNewAndUpdatedProductsOnly)
{
    shipImage(drumsFolder, "drums");
    shipImage(installApplication(synth, "2.0.0"), "synth");
    shipImage(root / "Library/Application Support/Velmora/Synth", "shared");
    scanWithResources();

    for (auto const* location : {"drums", "synth", "shared"}) {
        EXPECT_EQ(engine.getManagedResource("image", location, "cover", text, false), ERROR_NO_ERROR) << location;
    }
    qv::commons::VersionNumber recorded;
    EXPECT_EQ(EngineDB(EngineLocations().getEngineDBPath()).getProductVersion(drums.upid, recorded), ERROR_NO_ERROR);
    EXPECT_EQ(toString(recorded, 3), "1.2.0");

    shipImage(drumsFolder, "later");
    scanWithResources();
    EXPECT_FALSE(exists(managedImages / "later"));
    installContent(drums, "1.3.0");
    scanWithResources();
    EXPECT_TRUE(exists(managedImages / "later"));

    remove_all(managedImages.parent_path());
    scanWithResources();
    EXPECT_TRUE(exists(managedImages / "synth/cover.png"));
}

TEST_F(Scans, TakeAProductAgainWhoseResourcesFailed)
{
    shipImage(drumsFolder, "drums");
    writeFile(managedImages, "in the way");
    scanWithResources();
    EXPECT_FALSE(EngineDB(EngineLocations().getEngineDBPath()).productExists(drums.upid));

    remove(managedImages);
    scanWithResources();
    EXPECT_TRUE(exists(managedImages / "drums/cover.png"));
}

TEST_F(Scans, OfResourcesNoLongerNeedTheProductsOnceTheyAreBuilt)
{
    shipImage(drumsFolder, "drums");
    auto const engineDB = std::make_shared<EngineDB>(GP::FileName(root / "own.db"));
    ProductInfo info;
    info.setUPID(drums.upid, false);
    auto product = std::make_unique<Product>(&info, directPreferences());
    ASSERT_EQ(product->setContentDir(colonFolder(drumsFolder), Product::eNoWrite), ERROR_NO_ERROR);

    auto const resourceScan = std::make_shared<ProductResourceScan>(
        std::vector<Product const*>{product.get()}, engineDB, std::make_shared<ResourceManager>(engineDB));
    product.reset();
    info.reset();
    ASSERT_EQ(resourceScan->start(), eResultOk);
    resourceScan->deInit();

    EXPECT_TRUE(exists(managedImages / "drums/cover.png"));
    EXPECT_TRUE(engineDB->productExists(drums.upid));
}

} // namespace
} // namespace QV::FY3
