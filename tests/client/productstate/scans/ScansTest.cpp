/*
 * Checks that Scans turns the engine's asynchronous operations into calls that return a result,
 * and that it works out the owned products from an account's licences. For the first part, a
 * mocked library starts a thread that sends the engine's messages to the client it was given,
 * while the test's thread is in the scan. For the second, a real API client talks to a test cloud
 * and a mock expands the bundles. Both mocks are strict, so a call that a test does not expect
 * fails it.
 */
#include "client/productstate/scans/Scans.h"

#include "client/productlibrary/PAL.h"
#include "client/productstate/scans/HalvexAPIClient.h"
#include "client/productstate/scans/ILogger.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/cloud/StrictCloud.h"

#include <thread>

namespace qv::cloud::client {
namespace {

using namespace testing;
using namespace QV::PA;
using commons::UPID;

// The const in each specifier has to match the signature in PAL, or override would not compile.
struct MockPAL : PAL
{
    MOCK_METHOD(eError, setProxySettings, (std::string const&, unsigned int, bool), (const, override));
    MOCK_METHOD(eError, getProduct, (UPID const&, HProduct&), (const, override));
    MOCK_METHOD(eError, getProduct, (SNPID const&, HProduct&, eConsiderForGetProduct), (const, override));
    MOCK_METHOD(eError, getMetalinkUrl, (commons::DownloadID const&, std::string&), (const, override));
    MOCK_METHOD(eError, startProductInfoScan, (ClientBase*), (const, override));
    MOCK_METHOD(eError, startProductInfoScan, (ClientBase*, std::string const&), (const, override));
    MOCK_METHOD(eError, startProductScan, (ClientBase*, SNPID const&, eAfterProductScan), (const, override));
    MOCK_METHOD(eError, startProductScan, (ClientBase*, UPID const&, eAfterProductScan), (const, override));
    MOCK_METHOD(eError, getRelevantProducts,
                (unsigned int, commons::VersionNumber const&, std::vector<HProduct>&, bool), (const, override));
    MOCK_METHOD(eError, checkProductLocation, (UPID const&, std::string const&, eProductLocationValidity&),
                (const, override));
    MOCK_METHOD(eError, checkProductLocation, (SNPID const&, std::string const&, eProductLocationValidity&),
                (const, override));
    MOCK_METHOD(eError, getAvailableDownloads, (eDownloadType, std::vector<HUpdateInfo>&), (const, override));
    MOCK_METHOD(eError, getAvailableDownloads,
                (eDownloadType, std::vector<ProductWithVersion> const&, std::vector<HUpdateInfo>&), (const, override));
    MOCK_METHOD(eError, parseAndAddDownloadMetadata, (std::string const&), (const, override));
    MOCK_METHOD(eError, addProduct, (SNPID const&, std::string const&, HProduct&), (const, override));
    MOCK_METHOD(eError, addProducts, (std::string const&, std::vector<HProduct>&), (const, override));
};

// Keeps the warnings and drops the other levels, so a test can state exactly which warnings were
// given.
struct WarningRecorder : ILogger
{
    void logDebug(std::string const&) override {}
    void logInfo(std::string const&) override {}
    void logWarning(std::string const& message) override { warnings.push_back(message); }
    void logError(std::string const&) override {}

    std::vector<std::string> warnings;
};

struct BlockingScans : Test
{
    /// Starts like the library, and sends all that a client has to ignore before the message that ends its scan.
    auto endsWith(eEngineOperation operation, eError result)
    {
        // WithArg<0> picks the client out of the arguments, so the same action fits overloads that
        // differ in what follows it.
        return WithArg<0>([=, this](ClientBase* client) {
            // The messages come from another thread and may arrive before the start call has
            // returned, so the scan must be ready for them before it starts the operation.
            // Assigning to tick first joins the thread of the scan before.
            tick = std::jthread([=] {
                // Progress of the right operation is not its end, and the end of a resource scan
                // is not the end of this one. A client that took the second message for its own
                // would return ERROR_UNKNOWN.
                client->onPAOperationMsg({1, operation, eEventProgress}, ERROR_OPERATION_RUNNING, {});
                client->onPAOperationMsg({2, eOperationResourceScan, eEventFinished}, ERROR_UNKNOWN, {});
                client->onPAOperationMsg({1, operation, eEventFinished}, result, {});
            });
            // Says just that the operation has started. The result of the scan comes with the last
            // message above.
            return ERROR_NO_ERROR;
        });
    }

    StrictMock<MockPAL> pal;
    StrictMock<MockEasyPAL> easyPal;
    WarningRecorder logger;
    HalvexAPIConfiguration configuration;
    // The lambda hands out the configuration as it is at the time of the call, so a derived
    // fixture can still fill it in after this client has been built.
    HalvexAPIClient apiClient{[this] { return configuration; }, logger};
    Scans scans{pal, easyPal, apiClient, logger};
    // Declared last and so destroyed first: its destructor joins the thread while the scans and
    // the mocks are still there.
    std::jthread tick;
};

TEST_F(BlockingScans, ReturnWhatTheirOwnFinishedMessageCarries)
{
    auto const upid = commons::randomUPID();
    EXPECT_CALL(pal, startProductInfoScan(_, "/hints")).WillOnce(endsWith(eOperationProductInfoScan, ERROR_NO_ERROR));
    EXPECT_CALL(pal, startProductScan(_, SNPID(), eAfterScanNothing))
        .WillOnce(endsWith(eOperationProductScan, ERROR_OPERATION_ABORT));
    // The second start is refused and no message follows. The scan has to return that error at
    // once, as waiting for an end would block for good.
    EXPECT_CALL(pal, startProductScan(_, upid, eAfterScanNothing))
        .WillOnce(endsWith(eOperationProductScan, ERROR_NO_ERROR))
        .WillOnce(Return(ERROR_ENGINE_BUSY));

    EXPECT_EQ(scans.doProductInfoScan("/hints"), ERROR_NO_ERROR);
    EXPECT_EQ(scans.doProductScan(), ERROR_OPERATION_ABORT);
    EXPECT_EQ(scans.doProductScan(upid), ERROR_NO_ERROR);
    EXPECT_EQ(scans.doProductScan(upid), ERROR_ENGINE_BUSY);
}

struct OwnedProductsScan : BlockingScans
{
    // The body runs after the members are built, so the cloud can already give its token and
    // address settings.
    OwnedProductsScan() { configuration = {cloud.appToken(), cloud.clientConfiguration()}; }

    test::StrictCloud cloud;
    sdk::Session session = cloud.demoSession();
};

// The account holds single twice, plus a bundle and a product that the library does not know. The
// bundle expands to member and single, so single arrives by two ways but is listed once in
// products. The bundles are the licensed products that could be expanded, including single, which
// expands to itself. The unknown one is in neither list and leaves one warning that names it.
TEST_F(OwnedProductsScan, ExpandsBundlesAndLeavesOutWhatTheLibraryDoesNotKnow)
{
    auto const single = cloud.catalogue().add({.name = "Single"}).upid;
    auto const member = cloud.catalogue().add({.name = "Member"}).upid;
    auto const bundle = cloud.catalogue().add({.name = "Bundle"}).upid;
    auto const unknown = cloud.catalogue().add({.name = "Unknown"}).upid;
    cloud.accounts().setLicences(standins::cloud::demoEmail, {single, bundle, unknown, single});
    auto const expandsTo = [](std::vector<UPID> upids) { return answer(upids); };
    // WillOnce also sets a limit: a second expansion of single for its second licence would fail
    // the test.
    EXPECT_CALL(easyPal, expandProductBundle(single, _)).WillOnce(expandsTo({single}));
    EXPECT_CALL(easyPal, expandProductBundle(bundle, _)).WillOnce(expandsTo({member, single}));
    EXPECT_CALL(easyPal, expandProductBundle(unknown, _)).WillOnce(Return(ERROR_PRODUCT_NOT_FOUND));

    auto const owned = scans.doOwnedProductsScan(session);

    EXPECT_THAT(owned.products, UnorderedElementsAre(single, member));
    EXPECT_THAT(owned.bundles, UnorderedElementsAre(single, bundle));
    EXPECT_THAT(logger.warnings, ElementsAre(HasSubstr(toString(unknown))));
}

// The session was opened while the fixture was built, before the fault was added, so it is the
// scan's own request that meets the 500. The strict mock also shows that no bundle is expanded
// after the failure.
TEST_F(OwnedProductsScan, AFailedRequestOwnsNothing)
{
    cloud.faults().add({.path = "/", .status = 500});

    auto const owned = scans.doOwnedProductsScan(session);

    EXPECT_THAT(owned.products, IsEmpty());
    EXPECT_THAT(owned.bundles, IsEmpty());
    EXPECT_THAT(logger.warnings, ElementsAre(HasSubstr("owned products failed")));
}

} // namespace
} // namespace qv::cloud::client
