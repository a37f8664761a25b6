#include "productdb/library/Lib.h"

#include "productdb/library/StaticCommunicator.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/products/library/ProductLibrary.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace QV::PA {
namespace {

using namespace qv::test;
using namespace testing;

class Library : public Test
{
protected:
    Library()
    {
        writeProductHints({drums, keys, collection});
        installContent(drums, "1.0.0");
    }

    TemporaryRoot root;
    TestProduct const drums = content(1, "Drums");
    TestProduct const keys = content(2, "Keys");
    TestProduct const collection = bundle(3, "Collection", {drums, keys});
    HProduct product;
    std::string text;
};

TEST_F(Library, AnswersOnlyBetweenInitAndDeInit)
{
    EXPECT_EQ(Lib::getProduct(drums.upid, product), ERROR_NOT_INITIALIZED);
    Lib::onTimerTick();
    {
        ProductLibrary library;
        library.scan();
        EXPECT_EQ(Lib::init(), ERROR_NO_ERROR);
        EXPECT_EQ(Lib::getProduct(drums.upid, product), ERROR_NO_ERROR);
    }
    EXPECT_EQ(Lib::getProduct(drums.upid, product), ERROR_NOT_INITIALIZED);
}

TEST_F(Library, SurvivesAnExitWithoutDeInitInTheMiddleOfAScan)
{
    auto const scanAndExit = [] {
        Lib::init();
        Lib::startProductInfoScan(nullptr, true);
        std::exit(static_cast<int>(Lib::startProductScan(nullptr, SNPID(), eAfterScanResourceScan, false)));
    };
    EXPECT_EXIT(scanAndExit(), ExitedWithCode(0), "");
}

TEST_F(Library, ConsidersWhatTheCallerAsksForAndEmptiesTheHandleOtherwise)
{
    ProductLibrary library;
    library.scan();
    for (auto const& [snpid, consider, result] : {
             std::tuple{drums.snpid, eConsiderInstalled, ERROR_NO_ERROR},
             {keys.snpid, eConsiderDetected, ERROR_PRODUCT_NOT_FOUND},
             {keys.snpid, eConsiderKnown, ERROR_NO_ERROR},
             {keys.snpid, eConsiderInstalled, ERROR_PRODUCT_NOT_FOUND},
             {keys.snpid, eConsiderDetected, ERROR_NO_ERROR},
             {drums.snpid, static_cast<eConsiderForGetProduct>(5), ERROR_UNKNOWN},
         }) {
        EXPECT_EQ(Lib::getProduct(snpid, product, consider), result) << snpid.value() << ' ' << consider;
        EXPECT_EQ(product.getDisplayName(text), result ? ERROR_INVALID_HNDL : ERROR_NO_ERROR);
    }
}

TEST_F(Library, KeepsHandlesOfInstalledProductsValidAcrossScans)
{
    ProductLibrary library;
    library.scan();
    ASSERT_EQ(Lib::getProduct(collection.upid, product), ERROR_NO_ERROR);
    std::vector<HProduct> handles(1);
    ASSERT_EQ(product.getBundleMembers(handles), ERROR_NO_ERROR);
    ASSERT_EQ(handles.size(), 3U);
    EXPECT_EQ(handles[2].getProductName(text), ERROR_NO_ERROR);

    library.scan();
    EXPECT_EQ(handles[1].getProductName(text), ERROR_NO_ERROR);
    EXPECT_EQ(handles[2].getProductName(text), ERROR_PRODUCT_NOT_FOUND);

    EXPECT_EQ(Lib::getRelevantProducts(11, {}, handles, true), ERROR_NO_ERROR);
    EXPECT_THAT(handles, ElementsAre(Property(&HProduct::upid, drums.upid)));
}

TEST_F(Library, RefusesRequestsWithoutAConnectionOrADownload)
{
    StaticCommunicator communicator;
    qv::commons::DownloadID const id{testUPID(1).bytes};
    EXPECT_EQ(communicator.connect(), ERROR_NOT_INITIALIZED);
    EXPECT_EQ(communicator.getEngineState(), CommunicationLayer::eEngineOff);
    EXPECT_EQ(HProduct(&communicator, drums.upid).getCompany(text), ERROR_NOT_CONNECTED);
    EXPECT_EQ(HUpdateInfo(&communicator, id).getTitle(text), ERROR_NOT_CONNECTED);
    for (auto const& empty : {HUpdateInfo(), HUpdateInfo(&communicator, {}), HUpdateInfo(nullptr, id)}) {
        EXPECT_EQ(empty.getTitle(text), ERROR_INVALID_HNDL);
    }

    communicator.init();
    ASSERT_EQ(communicator.connect(), ERROR_NO_ERROR);
    EXPECT_EQ(communicator.getEngineState(), CommunicationLayer::eEngineReady);
    EXPECT_EQ(communicator.checkEngineVersion({0, 11, 17}), ERROR_ENGINE_VERSION);
    EXPECT_EQ(communicator.removeProduct(drums.snpid), ERROR_NOT_IMPLEMENTED);
    text = "untouched";
    EXPECT_EQ(HUpdateInfo(&communicator, id).getTitle(text), ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(text, "untouched");
}

TEST_F(Library, TurnsAnExceptionIntoAnErrorAndStaysUsable)
{
    ProductLibrary library(
        {.writeString = [](auto&&...) -> bool { throw std::runtime_error("broken"); }, .writeInteger = {}});
    library.scan();
    ASSERT_EQ(Lib::getProduct(drums.upid, product), ERROR_NO_ERROR);

    EXPECT_EQ(product.setContentDir(root / "Elsewhere"), ERROR_UNKNOWN);
    EXPECT_NO_THROW(library.scan());
}

} // namespace
} // namespace QV::PA
