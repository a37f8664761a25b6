#include "client/productstate/downloads/ProductDownloadsModel.h"

#include "client/productstate/downloads/RelevantFullProductDownloads.h"
#include "client/productstate/installations/ProductReinstallationModel.h"
#include "tests/support/client/Downloads.h"
#include "tests/support/qt/Printers.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using namespace test;
using commons::UPID;
using commons::VersionNumber;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;
using Lookup = ProductDownloadLookup;

struct Downloads : testing::Test
{
    ProductDownload stored(ProductDownload const& download) const
    {
        return model.getProductDownloadByID(download.downloadId());
    }

    UPID const product = commons::randomUPID();
    VersionNumber const mediumVersion{1, 0, 0};
    ProductDownloadsModel model;
    QSignalSpy changes{&model, &ProductDownloadsModel::productDownloadsChanged};
    QSignalSpy stateChanges{&model, &ProductDownloadsModel::downloadStateChanged};
};

TEST_F(Downloads, ARunningDownloadSurvivesARefreshUntilItsIdChanges)
{
    for (auto const type : {ProductDownload::FullProduct, ProductDownload::Player, ProductDownload::Update}) {
        SCOPED_TRACE(type);
        auto const upid = commons::randomUPID();
        auto const running = offer(model, cloudDownload(upid, type));
        model.setDownloadState(running.downloadId(), ProductDownload::Active);
        changes.clear();

        offer(model, running);
        model.add({}, type);
        EXPECT_EQ(stored(running).state(), ProductDownload::Active);
        EXPECT_EQ(running.state(), ProductDownload::Idle);
        EXPECT_EQ(changes.size(), 0);

        auto const newer = offer(model, cloudDownload(upid, type));
        EXPECT_EQ(stored(newer), newer);
        EXPECT_EQ(stored(running), ProductDownload());
        EXPECT_EQ(model.upid(running.downloadId()), upid);
        EXPECT_EQ(changes.size(), 1);
    }
}

TEST_F(Downloads, LearningThatThereIsNoUpdateIsAChangeOnce)
{
    EXPECT_EQ(model.updateDownload(product, mediumVersion).status, Lookup::NotFound);

    offerNoUpdate(model, product, mediumVersion);
    offerNoUpdate(model, product, mediumVersion);
    EXPECT_EQ(model.updateDownload(product, mediumVersion).status, Lookup::NoDownload);
    EXPECT_EQ(changes.size(), 1);

    auto const update = offer(model, cloudDownload(product, ProductDownload::Update, mediumVersion));
    EXPECT_EQ(model.updateDownload(product, VersionNumber{1, 0, 0, 7, true}), (Lookup{Lookup::Found, update}));

    offerNoUpdate(model, product, mediumVersion);
    EXPECT_EQ(model.updateDownload(product, mediumVersion).status, Lookup::NoDownload);
    EXPECT_EQ(stored(update), ProductDownload());
    EXPECT_EQ(changes.size(), 3);
}

TEST_F(Downloads, AnUpdateOfferedForTheMediumAndForTheInstalledProductShowsItsStateInBoth)
{
    auto update = offer(model, cloudDownload(product, ProductDownload::Update, mediumVersion));
    update.setBaseVersion({});
    offer(model, update);

    model.setDownloadState(update.downloadId(), ProductDownload::Queued);
    EXPECT_EQ(model.updateDownload(product, mediumVersion).download.state(), ProductDownload::Queued);
    EXPECT_EQ(model.updateDownload(product, {}).download.state(), ProductDownload::Queued);
    EXPECT_THAT(model.downloadsOfType(ProductDownload::Update), ElementsAre(product));
    EXPECT_EQ(stateChanges.size(), 1);

    offerNoUpdate(model, product, mediumVersion);
    EXPECT_EQ(stored(update).state(), ProductDownload::Queued);
}

TEST_F(Downloads, OnlyANewStateIsStoredWithItsError)
{
    auto const download = offer(model, cloudDownload(product, ProductDownload::FullProduct));
    auto const id = download.downloadId();
    model.updateDownloadProgress(id, 5, 500, 0.5F);
    stateChanges.clear();

    model.setDownloadState(id, ProductDownload::Failed, makeError("Disk full", "ENOSPC"));
    model.setDownloadState(id, ProductDownload::Failed, makeError("Another"));
    model.setActualPathToDownloadedFile(id, "/tmp/a.pkg");
    model.setDownloadState({product.bytes}, ProductDownload::Failed);
    EXPECT_EQ(stored(download).failureReason(), "Disk full");
    EXPECT_EQ(stateChanges.size(), 1);

    model.setDownloadState(id, ProductDownload::Complete);
    auto const complete = stateChanges.last().front().value<ProductDownload>();
    EXPECT_EQ(complete.state(), ProductDownload::Complete);
    EXPECT_EQ(complete.failureReason(), "");
    EXPECT_EQ(complete.progress(), 0);
    EXPECT_EQ(complete.actualPathToDownloadedFile(), "/tmp/a.pkg");
}

TEST_F(Downloads, OnlyNewBytesEndAProblemAndAreSignalled)
{
    auto const download = offer(model, cloudDownload(product, ProductDownload::Update));
    auto const id = download.downloadId();
    model.resetDownloadProgress(id);
    EXPECT_EQ(stateChanges.size(), 0);

    model.setDownloadState(id, ProductDownload::Problem);
    model.updateDownloadProgress(id, 9, 1000, 0);
    EXPECT_EQ(stored(download).state(), ProductDownload::Problem);
    EXPECT_EQ(stored(download).remainingSeconds(), 9);
    EXPECT_EQ(stateChanges.size(), 1);

    model.updateDownloadProgress(id, 3, 250, 0.75F);
    EXPECT_EQ(stored(download).state(), ProductDownload::Active);
    EXPECT_EQ(stored(download).progress(), 0.75F);
    EXPECT_EQ(stateChanges.size(), 2);

    model.resetDownloadProgress(id);
    EXPECT_EQ(stateChanges.size(), 3);
    model.setDownloadState(id, ProductDownload::Idle);
    EXPECT_EQ(stored(download), download);
}

TEST_F(Downloads, AMediumTakesOnlyItsOwnProductsWithIt)
{
    auto const other = commons::randomUPID();
    auto const online = offer(model, cloudDownload(product, ProductDownload::FullProduct));
    auto const onDisc = offer(model, mediumDownload(product, "/Volumes/Disc"));
    auto const onOtherDisc = offer(model, mediumDownload(other, "/Volumes/Disc 2"));
    offer(model, cloudDownload(other, ProductDownload::Update, mediumVersion));
    offer(model, cloudDownload(commons::randomUPID(), ProductDownload::Content));
    EXPECT_EQ(stored(onDisc), onDisc);
    EXPECT_THAT(model.downloadsOfType(ProductDownload::FullProduct), UnorderedElementsAre(product, other));
    EXPECT_THAT(model.downloadsOfType(ProductDownload::Update), IsEmpty());
    changes.clear();

    model.removeInstallMedia("/Volumes");
    EXPECT_EQ(changes.size(), 0);
    model.removeInstallMedia("/Volumes/Disc");
    EXPECT_EQ(changes.size(), 1);
    EXPECT_FALSE(model.fullProductOnMedium(product).found());
    EXPECT_EQ(model.upid(onDisc.downloadId()), UPID{});
    EXPECT_EQ(stored(online), online);
    EXPECT_EQ(stored(onOtherDisc), onOtherDisc);
}

TEST_F(Downloads, ReceiversSeeEachChangeWhenTheyCallBack)
{
    auto const update = cloudDownload(product, ProductDownload::Update);
    std::vector<ProductDownload> seen;
    auto const look = [&] { seen.push_back(stored(update)); };
    QObject::connect(&model, &ProductDownloadsModel::productDownloadsChanged, look);
    QObject::connect(&model, &ProductDownloadsModel::downloadStateChanged, look);
    QObject::connect(&model, &ProductDownloadsModel::modelReset, look);

    offer(model, update);
    model.setDownloadState(update.downloadId(), ProductDownload::Queued);
    model.resetModel();

    auto queued = update;
    queued.setState(ProductDownload::Queued);
    EXPECT_THAT(seen, ElementsAre(update, queued, ProductDownload()));
    EXPECT_EQ(model.updateDownload(product, {}).status, Lookup::NotFound);
}

TEST_F(Downloads, AMediumStandsForAProductUntilItsCloudDownloadIsStarted)
{
    using Relevant = RelevantFullProductDownloads;
    Lookup const none{Lookup::NoDownload};
    auto const relevant = [&] { return relevantFullProductDownloads(model, product); };
    EXPECT_EQ(relevant(), (Relevant{{}, none, none}));

    Lookup const online{Lookup::Found, offer(model, cloudDownload(product, ProductDownload::FullProduct))};
    EXPECT_EQ(relevant(), (Relevant{online, none, none}));

    Lookup const medium{Lookup::Found, offer(model, mediumDownload(product))};
    EXPECT_EQ(relevant(), (Relevant{medium, {}, online}));

    Lookup const update{Lookup::Found, offer(model, cloudDownload(product, ProductDownload::Update, mediumVersion))};
    EXPECT_EQ(relevant(), (Relevant{medium, update, online}));

    model.setDownloadState(online.download.downloadId(), ProductDownload::Paused);
    EXPECT_EQ(relevant(), (Relevant{{Lookup::Found, stored(online.download)}, none, none}));
}

TEST_F(Downloads, TheLatestRequestDecidesWhetherADownloadIsAReinstallation)
{
    ProductReinstallationModel reinstallations(model);
    auto const id = offer(model, cloudDownload(product, ProductDownload::FullProduct)).downloadId();
    EXPECT_FALSE(reinstallations.isReinstallation(id));

    reinstallations.setIsReinstallation(product, true);
    EXPECT_TRUE(reinstallations.isReinstallation(id));
    EXPECT_FALSE(reinstallations.isReinstallation(commons::randomUPID()));

    reinstallations.setIsReinstallation(product, false);
    EXPECT_FALSE(reinstallations.isReinstallation(id));
}

} // namespace
} // namespace qv::cloud::client
