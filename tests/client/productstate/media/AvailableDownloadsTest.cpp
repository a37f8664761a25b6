#include "tests/client/productstate/media/ProductStateFixture.h"

#include <QSignalSpy>

namespace qv::cloud::client {
namespace {

using namespace testing;
using AvailableDownloadsTest = ProductStateFixture;

constexpr commons::UPID named{{1}};
constexpr commons::UPID nameless{{2}};
constexpr commons::UPID fileless{{3}};
constexpr commons::UPID withoutUpdate{{4}};

ProductDownload offer(commons::UPID const& upid, ProductDownload::eType type, int files = 1)
{
    ProductDownload download({upid.bytes}, upid, type, "Title", {1, 1, 0}, {}, {}, ProductDownload::Idle);
    download.setFiles(ProductDownload::Files(files));
    return download;
}

TEST_F(AvailableDownloadsTest, ASignInWaitsForTheFirstGoodScan)
{
    logIn.setAuthenticationState(State::authenticated);
    scan.end(InstalledProductsScan::Status::Failed);
    EXPECT_THAT(requests, IsEmpty());
    EXPECT_FALSE(ownedCheck.enabled);

    scan.end();
    EXPECT_TRUE(installedUpdates.refreshing());
    answerRequests();
    scan.end();
    EXPECT_THAT(requests, IsEmpty());
    EXPECT_EQ(ownedCheck.refreshes, 1);
}

TEST_F(AvailableDownloadsTest, OwnedProductsLeadToTheirDownloadsAndToTheSearchForMedia)
{
    QSignalSpy monitorStarts(&connector, &AvailableDownloadsConnector::startVolumeMonitor);
    signIn();
    EXPECT_EQ(ownedCheck.refreshes, 1);

    ownedCheck.setBusy(true);
    owned.setOwnedActualProducts({named});
    EXPECT_TRUE(fullProducts.refreshing() && players.refreshing());
    EXPECT_EQ(monitorStarts.count(), 0);
    ownedCheck.setBusy(false);
    EXPECT_EQ(monitorStarts.count(), 1);

    Q_EMIT cloud.api.productDownloadInformationBulkRetrievalJsonFailure(requests.at(0));
    EXPECT_FALSE(fullProducts.refreshing() || players.refreshing());
}

TEST_F(AvailableDownloadsTest, ARefreshMakesUpForAFailedRequestEvenIfTheOwnedProductsAreTheSame)
{
    signIn();
    owned.setOwnedActualProducts({named});
    for (auto const type : std::exchange(requests, {})) {
        Q_EMIT cloud.api.productDownloadInformationBulkRetrievalJsonFailure(type);
    }

    ownedCheck.setBusy(false);
    EXPECT_TRUE(fullProducts.refreshing() && players.refreshing());

    answerRequests();
    ownedCheck.setBusy(false);
    EXPECT_THAT(requests, IsEmpty());
}

TEST_F(AvailableDownloadsTest, AsksForTheOwnedProductsAgainWhenProductInformationComesAfterTheSignIn)
{
    signIn();

    Q_EMIT productInfo.statusChanged(ProductInfoDownload::DownloadStatus::UpToDate);
    scan.end();
    EXPECT_EQ(ownedCheck.refreshes, 1);

    Q_EMIT productInfo.statusChanged(ProductInfoDownload::DownloadStatus::Updated);
    scan.end();
    EXPECT_EQ(ownedCheck.refreshes, 2);
}

TEST_F(AvailableDownloadsTest, NamesDownloadsAfterTheirProductsAndDropsThoseWithoutFiles)
{
    constexpr auto update = ProductDownload::Update;
    names[named] = "Flügel";

    Q_EMIT installedUpdates.availableDownloads({{{named, {}}, offer(named, update)},
                                                {{nameless, {}}, offer(nameless, update)},
                                                {{fileless, {}}, offer(fileless, update, 0)},
                                                {{withoutUpdate, {}}, std::nullopt}},
                                               update);

    EXPECT_EQ(downloads.updateDownload(named, {}).download.name(), "Flügel");
    EXPECT_EQ(downloads.updateDownload(nameless, {}).download.name(), "Title");
    EXPECT_EQ(downloads.updateDownload(fileless, {}).status, ProductDownloadLookup::NotFound);
    EXPECT_EQ(downloads.updateDownload(withoutUpdate, {}).status, ProductDownloadLookup::NoDownload);
}

TEST_F(AvailableDownloadsTest, ForgetsTheAccountAtSignOutAndAtANewSignIn)
{
    // What is running for the account has to be stopped while its downloads can still be looked up.
    std::vector<bool> listedWhenForgetting;
    QObject::connect(&connector, &AvailableDownloadsConnector::forgettingAccount,
                     [&] { listedWhenForgetting.push_back(downloads.fullProductDownload(named).found()); });

    for (auto const state : {State::notAuthenticated, State::authenticating}) {
        signIn();
        Q_EMIT players.availableDownloads({{{named, {}}, offer(named, ProductDownload::Player)}},
                                          ProductDownload::Player);
        ASSERT_TRUE(downloads.fullProductDownload(named).found());

        logIn.setAuthenticationState(state);

        EXPECT_FALSE(downloads.fullProductDownload(named).found());
        EXPECT_FALSE(installedUpdates.enabled() || mediumUpdates.enabled() || fullProducts.enabled()
                     || players.enabled() || ownedCheck.enabled);
    }
    EXPECT_EQ(ownedCheck.resets, 2);
    EXPECT_EQ(relevant.resets, 2);
    EXPECT_THAT(listedWhenForgetting, testing::ElementsAre(true, true));
}

} // namespace
} // namespace qv::cloud::client
