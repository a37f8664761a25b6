#include "client/common/ApiClientConfig.h"
#include "client/common/Conversions.h"
#include "client/common/LogModel.h"
#include "client/common/settings/ApplicationSettings.h"
#include "client/productstate/MetaTypes.h"
#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/installed/PALInstalledProductsScan.h"
#include "client/productstate/media/VolumeMonitor.h"
#include "client/productstate/owned/ApiOwnedProductsCheck.h"
#include "client/productstate/owned/OwnedProductsConnector.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "client/productstate/productinfo/ProductInfoDirectories.h"
#include "client/productstate/productinfo/ProductInfoDownloadConnector.h"
#include "client/productstate/productinfo/RealProductInfoDownload.h"
#include "client/productstate/products/AllProductResourcesRetrieval.h"
#include "client/productstate/refresh/AvailableDownloadsConnector.h"
#include "client/productstate/refresh/GlobalRefresh.h"
#include "client/productstate/scans/HalvexAPIClient.h"
#include "client/productstate/scans/OwnedProductsLogger.h"
#include "client/productstate/scans/Scans.h"
#include "platform/Root.h"
#include "standins/catalogue/Medium.h"
#include "tests/client/productstate/media/Fakes.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/CloudConfiguration.h"
#include "tests/support/cloud/StrictCloud.h"
#include "tests/support/helper/BlessedHelper.h"
#include "tests/support/products/library/ProductLibrary.h"
#include "tests/support/qt/Events.h"

#include <QCoreApplication>
#include <QThread>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using test::processEventsUntil;

/// The product state as the application runs it: on a worker thread, with the real library, helper tool and cloud
/// client.
class FirstStartTest : public testing::Test
{
protected:
    FirstStartTest()
    {
        registerCloudMetaTypes();
        registerProductStateMetaTypes();
        test::pointAtCloud(configuration, cloud);
        QObject::connect(&connector, &AvailableDownloadsConnector::startVolumeMonitor, &monitor,
                         &IVolumeMonitor::start);
        QObject::connect(&api, &HalvexApi::loginResult, &logIn,
                         [this] { logIn.setAuthenticationState(LogInModel::AuthenticationState::authenticated); });

        for (auto* const service :
             std::initializer_list<QObject*>{&settings, &logIn, &scan, &productInfo, &productInfoConnector, &downloads,
                                             &owned, &ownedCheck, &ownedConnector, &installedUpdates, &mediumUpdates,
                                             &fullProducts, &players, &resources, &refresh, &connector}) {
            service->moveToThread(&worker);
            QObject::connect(&worker, &QThread::finished, service,
                             [service] { service->moveToThread(qApp->thread()); });
        }
        worker.start();
    }

    ~FirstStartTest() override
    {
        worker.quit();
        worker.wait();
        // Moving the services home queued here the calls that register their timers again. Undelivered, those calls
        // lose the lists that they carry when the services are destroyed.
        QCoreApplication::sendPostedEvents();
    }

    HalvexAPIConfiguration apiConfiguration() const
    {
        return {cloud.appToken(), apiClientConfig(configuration, cloud.transport())};
    }

    test::TemporaryRoot root;
    platform::TemporaryFolder const temporaryFolder = platform::TemporaryFolder::make().value();
    test::BlessedHelper helper;
    test::StrictCloud cloud;
    test::ProductLibrary library;
    IEasyPAL& pal = library.easyPal();
    QThread worker;

    Configuration configuration;
    ApplicationSettings settings;
    HalvexApi api{configuration, cloud.transport()};
    LogInModel logIn;
    LogModel log;
    FakeSelfUpdateCheck selfUpdate;
    OwnedProductsLogger logger;
    HalvexAPIClient apiClient{[this] { return apiConfiguration(); }, logger};
    Scans scans{library.pal(), pal, apiClient, logger};
    PALInstalledProductsScan scan{pal, scans};
    RealProductInfoDownload productInfo{api,
                                        settings,
                                        toQString(temporaryFolder.path()),
                                        RealProductInfoDownload::defaultUpdateInterval,
                                        RealProductInfoDownload::defaultRetryInterval,
                                        defaultSharedProductInfoDirectory(),
                                        defaultUserProductInfoDirectory(),
                                        realFileSystemFunctions()};
    ProductInfoDownloadConnector productInfoConnector{productInfo, selfUpdate, scan};
    ProductDownloadsModel downloads;
    OwnedProductsModel owned;
    ApiOwnedProductsCheck ownedCheck{scans, api};
    OwnedProductsConnector ownedConnector{owned, {ownedCheck}, scan};
    PALDownloadCheck installedUpdates{pal, api, ProductDownload::Update, owned};
    PALDownloadCheck mediumUpdates{pal, api, ProductDownload::Update, owned};
    PALDownloadCheck fullProducts{pal, api, ProductDownload::FullProduct, owned};
    PALDownloadCheck players{pal, api, ProductDownload::Player, owned};
    AllProductResourcesRetrieval resources{api};
    FakeRelevantProducts relevant;
    VolumeMonitor monitor;
    GlobalRefresh refresh{scan,    installedUpdates, mediumUpdates, fullProducts,
                          players, ownedCheck,       resources,     relevant};
    AvailableDownloadsConnector connector{{api, pal, scan, downloads, installedUpdates, mediumUpdates, fullProducts,
                                           players, ownedCheck, owned, monitor, log, refresh, logIn, relevant,
                                           productInfo}};
};

TEST_F(FirstStartTest, ASignInBeforeTheProductInformationStillEndsWithEveryDownload)
{
    auto const lumbra = cloud.catalogue().productNamed("Lumbra");
    auto const tambrel = cloud.catalogue().productNamed("Tambrel");
    auto const volume = root / "Volumes/Drive";
    writeMedium(cloud.catalogue(), volume, {.products = {lumbra}, .oldest = true});

    QMetaObject::invokeMethod(&scan, [&] { scan.refresh(); });
    api.implementation().startLogIn(standins::cloud::demoEmail, standins::cloud::demoPassword);
    ASSERT_TRUE(processEventsUntil([&] { return monitor.count() == 1; }));
    EXPECT_FALSE(downloads.fullProductDownload(tambrel.upid).found());

    selfUpdate.start();
    auto const mediumUpdate = [&] { return downloads.updateDownload(lumbra.upid, lumbra.releases.front().version); };
    ASSERT_TRUE(processEventsUntil([&] { return downloads.fullProductDownload(tambrel.upid).found(); }));
    ASSERT_TRUE(processEventsUntil([&] { return mediumUpdate().found(); }));
    EXPECT_EQ(mediumUpdate().download.version(), lumbra.releases.back().version);
    EXPECT_EQ(downloads.fullProductOnMedium(lumbra.upid).download.installMediumName(), "Ulvarra Studio");

    auto const release = cloud.catalogue().publish(lumbra.upid, {.version = {6, 9, 0}});
    QMetaObject::invokeMethod(&refresh, &GlobalRefresh::start);
    ASSERT_TRUE(processEventsUntil([&] { return refresh.lastRefresh().isValid(); }));
    EXPECT_EQ(mediumUpdate().download.downloadId(), release.id);

    remove_all(volume);
    ASSERT_TRUE(processEventsUntil([&] { return !downloads.fullProductOnMedium(lumbra.upid).found(); }));
    EXPECT_TRUE(downloads.fullProductDownload(lumbra.upid).found());
}

} // namespace
} // namespace qv::cloud::client
