#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/productstate/installed/PALInstalledProductsScan.h"
#include "client/productstate/owned/ApiOwnedProductsCheck.h"
#include "client/productstate/owned/OwnedProductsConnector.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "client/productstate/owned/StaticOwnedProductsCheck.h"
#include "client/productstate/owned/StaticOwnedProductsFromConfigurationConnector.h"
#include "libs/commons/CatalogueConstants.h"
#include "tests/client/productstate/scans/MockScans.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/client/MockHalvexApiImpl.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace qv::cloud::client {
namespace {

using namespace testing;
using commons::s_alwaysOwnedPlayerUpid;
using commons::UPID;

struct OwnedProducts : Test
{
    OwnedProducts() { EXPECT_CALL(cloud.calls, getSession).WillRepeatedly(Return(sdk::Session("access", "refresh"))); }

    void refreshWith(OwnedProductsScanResult const& result)
    {
        EXPECT_CALL(scans, doOwnedProductsScan(Property(&sdk::Session::accessToken, "access")))
            .WillOnce(Return(result));
        apiCheck.setEnabled(true);
        apiCheck.refresh();
        QCoreApplication::processEvents();
    }

    UPID const bundle = commons::randomUPID();
    UPID const member = commons::randomUPID();
    UPID const extra = commons::randomUPID();
    test::MockedHalvexApi cloud;
    StrictMock<MockScans> scans;
    NiceMock<MockEasyPAL> pal;
    PALInstalledProductsScan installedScan{pal, scans};
    Configuration configuration;
    ApiOwnedProductsCheck apiCheck{scans, cloud.api};
    StaticOwnedProductsCheck staticCheck;
    StaticOwnedProductsFromConfigurationConnector fromConfiguration{staticCheck, configuration};
    OwnedProductsModel model;
    OwnedProductsConnector connector{model, {apiCheck, staticCheck}, installedScan};
};

TEST_F(OwnedProducts, MergesTheAccountTheSettingAndThePlayerUntilAReset)
{
    configuration.setAdditionalOwnedUpids(toQString(extra));
    refreshWith({{member, extra}, {bundle}});
    EXPECT_THAT(model.ownedActualProducts(), UnorderedElementsAre(member, extra, s_alwaysOwnedPlayerUpid));
    EXPECT_THAT(model.ownedBundles(), ElementsAre(bundle));

    apiCheck.reset();
    EXPECT_THAT(model.ownedActualProducts(), ElementsAre(extra));
    EXPECT_THAT(model.ownedBundles(), ElementsAre(bundle));
}

TEST_F(OwnedProducts, SignalsOnlyWhatChanged)
{
    refreshWith({{member}, {member}});
    QSignalSpy const products(&model, &OwnedProductsModel::ownedActualProductsChanged);
    QSignalSpy const bundles(&model, &OwnedProductsModel::ownedBundlesChanged);

    refreshWith({{member}, {member}});
    refreshWith({{member}, {bundle}});
    EXPECT_EQ(products.size(), 0);
    EXPECT_EQ(bundles.size(), 1);

    refreshWith({});
    EXPECT_THAT(model.ownedActualProducts(), ElementsAre(s_alwaysOwnedPlayerUpid));
    EXPECT_EQ(products.size(), 1);
}

TEST_F(OwnedProducts, ARefreshIsDroppedWhileDisabledOrRunningAndAlwaysEnds)
{
    std::vector<std::string> events;
    QObject::connect(&apiCheck, &OwnedProductsCheck::finished, [&] { events.push_back("finished"); });
    QObject::connect(&apiCheck, &OwnedProductsCheck::refreshingChanged,
                     [&](bool refreshing) { events.push_back(refreshing ? "busy" : "idle"); });
    apiCheck.refresh();
    EXPECT_THAT(events, IsEmpty());

    EXPECT_CALL(scans, doOwnedProductsScan).WillOnce(Throw(std::bad_alloc())).WillOnce([&] {
        apiCheck.refresh();
        return OwnedProductsScanResult{};
    });
    apiCheck.setEnabled(true);
    apiCheck.refresh();
    apiCheck.refresh();
    EXPECT_THAT(events, ElementsAre("busy", "finished", "idle", "busy", "finished", "idle"));
}

TEST_F(OwnedProducts, TheSettingCountsOnlyUpidsInTheirPlainForm)
{
    auto const text = toQString(bundle);
    configuration.setAdditionalOwnedUpids(" see\t" + toQString(extra).toUpper() + "\n{" + text + "} "
                                          + QString(text).remove('-') + ' ' + text + "0 " + toQString(member));
    EXPECT_THAT(model.ownedActualProducts(), UnorderedElementsAre(extra, member));

    configuration.setAdditionalOwnedUpids(" \n");
    EXPECT_THAT(model.ownedActualProducts(), IsEmpty());
}

} // namespace
} // namespace qv::cloud::client
