/*
 * Runs a real engine through its states: not initialised, ready, product infos loaded, products
 * scanned and de-initialised again. Calls made too early are matched against the error that names
 * the missing step. The log and proxy tests share a preference domain with the engine: they write
 * a value or damage the file, and then look at what a new init or a setter makes of it. GoogleTest
 * builds a new fixture for each test, so only what one test does itself carries over between its
 * runs of the engine.
 */
#include "libs/qvlibs/gp/picture/Picture.h"
#include "productdb/engine/scheduling/Network.h"
#include "productdb/engine/scheduling/TaskScheduler.h"
#include "tests/productdb/engine/EngineFixture.h"
#include "tests/support/Files.h"
#include "tests/support/PropertyListFiles.h"
#include "tests/support/enginelog/EngineLog.h"

#include <boost/filesystem/operations.hpp>

namespace QV::FY3 {
namespace {

using namespace PA;
using namespace qv::test;
using namespace testing;

class EngineLifeCycle : public EngineFixture
{
protected:
    // The domain that the engine itself reads and writes, so a value set here takes effect at its
    // next init.
    qv::platform::PreferenceDomain settings{"com.velmora.Mosswick", qv::platform::PreferenceScope::User};
    std::string text;
    unsigned int port = 0;
};

TEST_F(EngineLifeCycle, RefusesCallsOutOfOrder)
{
    auto const drums = content(1, "Drums");
    writeProductHints({drums});
    installContent(drums, "1.0.0");
    std::vector<qv::commons::UPID> upids;
    std::vector<std::string> texts;
    // Used before the first init and again after deInit, which have to look alike to a caller. An
    // empty update ID is an invalid argument on a running engine, so its answer here shows that
    // the state is checked before the arguments.
    auto const expectNotInitialized = [&] {
        EXPECT_THAT((std::vector{engine.productGetProductName(drums.upid, text, true),
                                 engine.productSetContentDir(drums.upid, "System:", true),
                                 engine.getProxySettings(text, port), engine.startCompleteScan(nullptr, id, true),
                                 engine.parseAndAddDownloadMetadata("{}"), engine.updateGetTitle({}, text, true),
                                 engine.getManagedResource("image", "a", "b", text, false)}),
                    Each(ERROR_NOT_INITIALIZED));
    };

    expectNotInitialized();
    EXPECT_THAT((std::vector{engine.productGetInstalledAuthApps(drums.upid, upids), engine.addResourceDescriptor({}),
                             engine.productGetBundleMemberFlavourName(drums.upid, drums.upid, text, true),
                             engine.getCategories(eDeviceTypeLoops, texts)}),
                Each(ERROR_NOT_INITIALIZED));

    ASSERT_EQ(engine.init(), ERROR_NO_ERROR);
    // From here each call that comes too early is followed by the step it waits for: init, then
    // the product infos, then the product scan, and only then questions about a product.
    EXPECT_EQ(engine.getAuthAppFileExt(2, 0, text, true), ERROR_INFO_SCAN_NOT_DONE);
    EXPECT_EQ(engine.startProductScan(nullptr, id, SNPID(), eAfterScanNothing, "", true), ERROR_INVALID_REQUEST);
    ASSERT_EQ(engine.startLoadProductInfos(nullptr, id, "", true), ERROR_NO_ERROR);
    EXPECT_EQ(engine.productGetProductName(drums.upid, text, true), ERROR_PRODUCT_SCAN_NOT_DONE);
    ASSERT_EQ(engine.startProductScan(nullptr, id, SNPID(), eAfterScanNothing, "", true), ERROR_NO_ERROR);
    // A second init of a running engine succeeds and changes nothing: the name is still found
    // without another scan.
    EXPECT_EQ(engine.init(), ERROR_NO_ERROR);
    EXPECT_EQ(engine.productGetProductName(drums.upid, text, true), ERROR_NO_ERROR);

    engine.deInit();
    expectNotInitialized();
    ASSERT_EQ(engine.init(), ERROR_NO_ERROR);
    // The products went with deInit, yet the answer is not the ERROR_PRODUCT_SCAN_NOT_DONE that
    // came before the first scan.
    EXPECT_EQ(engine.productGetProductName(drums.upid, text, true), ERROR_PRODUCT_NOT_FOUND);
}

TEST_F(EngineLifeCycle, RollsBackWhenAServiceRefusesAndStartsLater)
{
    // Clients may register before init, but each only once. The fixture declares the client before
    // the engine, so it outlives the engine that holds its address.
    ASSERT_EQ(engine.registerClient(&client), ERROR_NO_ERROR);
    EXPECT_EQ(engine.registerClient(&client), ERROR_INVALID_ARGUMENT);
    // Occupies the scheduler, so that the engine's own attempt to start it is refused during init.
    ASSERT_EQ(TaskScheduler::get().init(1), eServiceOk);

    EXPECT_EQ(engine.init(), ERROR_UNKNOWN);
    EXPECT_EQ(engine.getState(), Engine::eStateNotInitialized);
    // The network answers that it is not running, so the failed init left no service behind.
    EXPECT_EQ(Network::get().deInit(), eServiceNotStarted);

    TaskScheduler::get().deInit();
    EXPECT_EQ(engine.init(), ERROR_NO_ERROR);
    EXPECT_EQ(engine.getState(), Engine::eStateReady);
    engine.deInit();
    // The failed init, the successful one and deInit together bring the client a single
    // notification.
    EXPECT_THAT(client.notifications(), ElementsAre(eNotificationStateChanged));
}

TEST_F(EngineLifeCycle, LogsOnlyWhenAskedAndAlwaysUnderTheSameFileName)
{
    create_directories(root / "Logs");
    // Only the folder of this path counts: the log turns up as fy3.log beside the name given here.
    ASSERT_TRUE(settings.setValue("LogFile", colonFolder(root / "Logs") + "other.txt"));
    scan();
    engine.deInit();
    EXPECT_TRUE(is_empty(root / "Logs"));

    // The level is set while the engine is down, and the next init picks it up. Without it the
    // first run wrote no file at all, despite the path.
    ASSERT_TRUE(settings.setValue("LogLevel", std::int64_t{eLogEvent}));
    scan();
    engine.deInit();

    std::string const header = "QV Mosswick Engine v0.11.16.0 (64bit) Mac 10.15.0.0\n\n";
    // The header stands in the file as plain text, while the lines after it need the key to be
    // read. The file is read after deInit, or its last message would be missing.
    EXPECT_THAT(readFile(root / "Logs/fy3.log"), StartsWith(header));
    EXPECT_THAT(readEngineLog(root / "Logs/fy3.log", header, EnginePreferences::s_defaultLogKey),
                IsSupersetOf({EndsWith("Engine initialized"), EndsWith("ProductScan::startImpl (Complete Scan)"),
                              EndsWith("Operation 3 succeeded"), EndsWith("Engine de-initialized")}));
}

TEST_F(EngineLifeCycle, RemembersOnlyThePersistedProxy)
{
    engine.init();
    EXPECT_EQ(engine.setProxySettings("kept", 8080, true), ERROR_NO_ERROR);
    EXPECT_EQ(engine.setProxySettings("passing", 1, false), ERROR_NO_ERROR);
    engine.deInit();
    engine.init();
    // The later call did not ask to be stored, so a restart brings back "kept" and 8080 rather
    // than "passing" and 1.
    engine.getProxySettings(text, port);
    EXPECT_EQ(std::pair(text, port), std::pair(std::string("kept"), 8080U));

    // A plain file where the preference folder should be makes storing impossible. The setter
    // reports that, but the running engine uses the new proxy all the same.
    remove_all(settings.file().parent_path());
    writeFile(settings.file().parent_path(), "no folder");
    EXPECT_EQ(engine.setProxySettings("unstored", 2, true), ERROR_OPERATION_FAILED);
    engine.getProxySettings(text, port);
    EXPECT_EQ(text, "unstored");
}

TEST_F(EngineLifeCycle, LeavesADomainThatItCannotReadAsItWas)
{
    auto const written = propertyListOfContainers(10'001);
    writeFile(settings.file(), written);
    engine.init();

    EXPECT_EQ(engine.setProxySettings("unstored", 2, true), ERROR_OPERATION_FAILED);
    // The setter has to fail without writing, since storing one value over a file it could not
    // read would lose everything else in it.
    EXPECT_EQ(readFile(settings.file()), written);
}

TEST_F(EngineLifeCycle, AsksItsClientsForAPictureThatItLacks)
{
    struct Supplier : ScanClient
    {
        void onPANotification(eNotification, NotificationData& data) override
        {
            // The answer is given inside the notification: the engine looks at loaded once the
            // call returns.
            if (auto* request = dynamic_cast<NeedImageNotificationData*>(&data)) {
                request->loaded = request->name == "supplied";
            }
        }
    } supplier;
    auto const drums = content(1, "Drums").with("<Icon>supplied</Icon><Header>missing</Header>");
    writeProductHints({drums});
    installContent(drums, "1.0.0");
    scan();
    // Registered after the scan, so the engine has to ask at the time of the query.
    engine.registerClient(&supplier);

    UIA::Picture const* picture = nullptr;
    EXPECT_EQ(engine.productGetImage(drums.upid, eImageHeader, picture, true), ERROR_DOES_NOT_EXIST);
    EXPECT_EQ(engine.productGetImage(drums.upid, eImageIcon, picture, true), ERROR_NO_ERROR);
    EXPECT_NE(picture, nullptr);
    // The supplier is a local and dies before the engine of the fixture, which must not keep its
    // address.
    EXPECT_EQ(engine.unregisterClient(&supplier), ERROR_NO_ERROR);
}

} // namespace
} // namespace QV::FY3
