/*
 * Checks what three download lists show after signals from a product scan, a resources retrieval
 * and three download checks have passed through a connector. The tests emit those signals
 * themselves, so each outcome can be set without running a scan or a check. Model and connector
 * work on a worker thread while the lists stay on the test's thread, so an expectation holds only
 * after both threads have handled their events.
 */
#include "client/productlists/ProductsModelConnector.h"

#include "client/productlists/DownloadListModel.h"
#include "client/productstate/MetaTypes.h"
#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "client/productstate/products/AllProductResourcesRetrieval.h"
#include "client/productstate/products/ProductsModel.h"
#include "tests/support/client/Downloads.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/client/MockHalvexApiImpl.h"
#include "tests/support/client/MockInstalledProductsScan.h"
#include "tests/support/qt/WorkerThread.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

class ProductsModelConnection : public testing::Test
{
protected:
    static void SetUpTestSuite() { registerProductStateMetaTypes(); }

    ProductsModelConnection()
    {
        ON_CALL(pal, getProductInfo).WillByDefault([](commons::UPID const&, ProductInfo& info) {
            info.vendor = "Vendor";
            info.poweredBy = "Tessaro";
            return QV::PA::ERROR_NO_ERROR;
        });
        // Each list starts with a row for the product but no details, so a vendor or icon seen
        // later must have come through the connector.
        for (auto& list : lists) {
            list.set({{.upid = upid}});
        }
    }

    void expectInEveryList(int role, char const* text)
    {
        // The order matters: draining lets the worker finish and post its results, and only then
        // does this thread have events to deliver to the lists.
        worker.drain();
        QCoreApplication::processEvents();
        for (auto const& list : lists) {
            EXPECT_EQ(list.index(0).data(role).toString().toStdString(), text);
        }
    }

    commons::UPID const upid = commons::randomUPID();
    testing::NiceMock<MockEasyPAL> pal;
    test::MockedHalvexApi cloud;
    OwnedProductsModel owned;
    ProductsModel model{pal};
    PALDownloadCheck updates{pal, cloud.api, ProductDownload::Update, owned};
    PALDownloadCheck fullProducts{pal, cloud.api, ProductDownload::FullProduct, owned};
    PALDownloadCheck players{pal, cloud.api, ProductDownload::Player, owned};
    AllProductResourcesRetrieval retrieval{cloud.api};
    testing::NiceMock<MockInstalledProductsScan> scan;
    std::array<DownloadListModel, 3> lists;
    ProductsModelConnector connector{model,    updates,  fullProducts, players, lists[0],
                                     lists[1], lists[2], retrieval,    scan,    owned};
    // Declared last, so it is destroyed first, while the model and connector that it serves still
    // exist.
    test::WorkerThread worker{&model, &connector};
};

TEST_F(ProductsModelConnection, DescribesTheProductsOfASuccessfulScanAndTheirResources)
{
    ON_CALL(scan, products).WillByDefault(testing::Return(InstalledProductsList{{upid}}));

    // The scan already has the product to hand out here, so the empty vendor shows that the status
    // is what holds it back.
    Q_EMIT scan.finished(InstalledProductsScan::Status::Failed);
    expectInEveryList(DownloadListModel::VendorRole, "");

    Q_EMIT scan.finished(InstalledProductsScan::Status::Succeeded);
    expectInEveryList(DownloadListModel::VendorRole, "Vendor");

    Q_EMIT retrieval.finished({{.upid = upid, .cardIcon = "card"}});
    expectInEveryList(DownloadListModel::CardIconRole, "card");
}

TEST_F(ProductsModelConnection, AnOwnedLibraryWithoutADownloadKeepsItsVendorAndCanBeAdded)
{
    Q_EMIT retrieval.finished({{.upid = upid, .cardIcon = "card"}});
    owned.setOwnedActualProducts({upid});

    expectInEveryList(DownloadListModel::VendorRole, "Vendor");
    expectInEveryList(DownloadListModel::ProductIsImportableRole, "true");
}

TEST_F(ProductsModelConnection, LearnsOfEachProductThatACheckHasADownloadFor)
{
    // Each check reports one new product with a download and the shared one without. Three checks
    // thus add three products, and the shared product stays undescribed.
    for (auto* check : {&updates, &fullProducts, &players}) {
        auto const download = test::cloudDownload(commons::randomUPID(), ProductDownload::Update);
        Q_EMIT check->availableDownloads({{{download.upid(), {}}, download}, {{upid, {}}, std::nullopt}},
                                         ProductDownload::Update);
    }

    expectInEveryList(DownloadListModel::VendorRole, "");
    EXPECT_EQ(model.products().size(), 3);
}

} // namespace
} // namespace qv::cloud::client
