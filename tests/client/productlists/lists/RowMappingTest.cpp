/*
 * Checks how downloads and installation records are turned into the single row that a download
 * list shows. Tables of cases pair download states with installation states and give the status,
 * progress and failure reason expected of each pair. Further cases combine a product on a medium
 * with its update and the cloud's offer, or build a row with no download at all. The fixture gives
 * each source its own recognisable values, so that a wrong value in a row shows where it was taken
 * from.
 */
#include "client/productlists/RowMapping.h"

#include "client/productstate/downloads/RelevantFullProductDownloads.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "tests/support/client/Downloads.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/qt/Printers.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::_;
using testing::DoAll;
using testing::Return;
using testing::SetArgReferee;
using Download = DownloadListModel::Download;
using Installation = ProductInstallation::Status;
using enum DownloadListModel::eStatus;

// The two values differ so that a row's progress tells whether it came from the download or the
// installation. Both are exact in binary, so they can be compared with EXPECT_EQ.
constexpr float downloadProgress = 0.25F;
constexpr float installProgress = 0.75F;

class RowMapping : public testing::Test
{
protected:
    // Progress and failure reason are set whatever the state, so the cases also show that a row
    // leaves them out when its state has no use for them.
    ProductDownload download(ProductDownload::eType type, ProductDownload::eState state) const
    {
        auto result = test::cloudDownload(upid, type);
        result.setState(state);
        result.setProgress(downloadProgress);
        result.setFailureReason("download");
        return result;
    }

    // The job tells which kind of artifact the installation was for. It matters for a row made
    // from a medium and its update, where the same status can concern either of them.
    void record(Installation status, ProductDownload::eType job = ProductDownload::FullProduct)
    {
        installations.set(upid, {{.upid = upid, .type = job}, status, installProgress, "installer"});
    }

    Download mediumRow(ProductDownloadLookup const& update, ProductDownloadLookup const& online = {}) const
    {
        auto medium = test::mediumDownload(upid);
        // The size is chosen to be told apart from the update's 1000 bytes: a total of 1500 covers
        // both, and a total of 500 the medium alone.
        medium.setFileSize(500);
        medium.setInstallMediumName("Collection");
        return toDownloadListModelDownload({{ProductDownloadLookup::Found, medium}, update, online}, installations);
    }

    commons::UPID const upid = commons::randomUPID();
    ProductInstallationsModel installations;
    testing::NiceMock<MockEasyPAL> pal;
};

TEST_F(RowMapping, FollowsADownloadAndThenItsInstallation)
{
    struct Case
    {
        ProductDownload::eState state;
        Installation installation;
        int fullProductStatus;
        int updateStatus;
        char const* failureReason = "";
        float progress = 0;
    };
    // The statuses are written as plain numbers, which also pins the values of the enumeration. An
    // update's status is the full product's plus 15, so 1 becomes 16 and 10 becomes 25, except
    // that 0 stays 0. A download under way outranks an older installation: Queued with Failed
    // gives 1, not 10. With an Idle download, a full product still follows an installation that is
    // queued, active or successful, but an update stays at 0.
    for (auto const& c : std::initializer_list<Case>{
             {ProductDownload::Idle, Installation::None, 0, 0},
             // The product's own download may be gone, as when its medium was removed, and the cloud's taken its place.
             {ProductDownload::Idle, Installation::Queued, 7, 0},
             {ProductDownload::Idle, Installation::Active, 8, 0, "", installProgress},
             {ProductDownload::Idle, Installation::Success, 9, 0},
             {ProductDownload::Idle, Installation::Failed, 0, 0},
             {ProductDownload::Queued, Installation::Failed, 1, 16},
             {ProductDownload::Active, Installation::Active, 2, 17, "", downloadProgress},
             {ProductDownload::Problem, Installation::None, 3, 18},
             {ProductDownload::Paused, Installation::Success, 4, 19},
             {ProductDownload::Failed, Installation::Failed, 5, 20, "download"},
             {ProductDownload::Complete, Installation::None, 6, 21},
             {ProductDownload::Complete, Installation::Queued, 7, 22},
             {ProductDownload::Complete, Installation::Active, 8, 23, "", installProgress},
             {ProductDownload::Complete, Installation::Success, 9, 24},
             {ProductDownload::Complete, Installation::Failed, 10, 25, "installer"},
         }) {
        SCOPED_TRACE(c.updateStatus);
        // The job is a full product even for the update row. For a download on its own, the
        // download's type chooses between the two columns, not the job.
        record(c.installation);

        auto const player = toDownloadListModelDownload(download(ProductDownload::Player, c.state), installations);
        auto const update = toDownloadListModelDownload(download(ProductDownload::Update, c.state), installations);

        EXPECT_EQ(player.status, c.fullProductStatus);
        EXPECT_EQ(update.status, c.updateStatus);
        EXPECT_EQ(update.failureReason, c.failureReason);
        EXPECT_EQ(update.progress, c.progress);
    }
}

TEST_F(RowMapping, FollowsAMediumsProductThroughDownloadInstallationAndUpdate)
{
    struct Case
    {
        ProductDownload::eState update;
        ProductDownload::eType job;
        Installation installation;
        DownloadListModel::eStatus status;
        quint64 totalBytes;
        char const* failureReason;
        float progress = 0;
    };
    constexpr auto product = ProductDownload::FullProduct;
    constexpr auto update = ProductDownload::Update;
    constexpr auto complete = ProductDownload::Complete;
    // While the update is not complete, the row follows the update's download. Once it is
    // complete, the job decides: a full product being installed, or failed, gives a row about the
    // medium, with 500 bytes and the installer's reason, while an update job at work gives a row
    // about the update, with 500 + 1000 = 1500 bytes. An update job with no status yet means that
    // the medium's product is already installed.
    for (auto const& c : std::initializer_list<Case>{
             {ProductDownload::Idle, product, Installation::None, UnknownStatus, 1500, "download"},
             {ProductDownload::Active, product, Installation::None, UpdateDownloadActiveStatus, 1500, "download",
              downloadProgress},
             {ProductDownload::Failed, product, Installation::Success, UpdateDownloadFailedStatus, 1500, "download"},
             {complete, product, Installation::None, UpdateDownloadCompleteStatus, 1500, "download"},
             {complete, product, Installation::Active, FullProductInstallActiveStatus, 500, "", installProgress},
             {complete, product, Installation::Failed, FullProductInstallFailedStatus, 500, "installer"},
             {complete, update, Installation::None, FullProductInstallSuccessStatus, 500, ""},
             {complete, update, Installation::Active, UpdateInstallActiveStatus, 1500, "download", installProgress},
             {complete, update, Installation::Failed, UpdateInstallFailedStatus, 1500, "download"},
         }) {
        SCOPED_TRACE(c.status);
        record(c.installation, c.job);

        auto const row = mediumRow({ProductDownloadLookup::Found, download(update, c.update)});

        EXPECT_EQ(row.status, c.status);
        EXPECT_EQ(row.totalBytes, c.totalBytes);
        EXPECT_EQ(row.failureReason, c.failureReason);
        EXPECT_EQ(row.progress, c.progress);
        // What has to be fetched is the update's 1000 bytes in each case, even where the total
        // covers only the medium.
        EXPECT_EQ(row.downloadBytes, 1000U);
        EXPECT_EQ(row.version, "2.0.0");
        EXPECT_EQ(row.downloadID.bytes, upid.bytes);
        EXPECT_EQ(row.deploymentSource, DownloadListModel::MediaAndUpdateDownloadDeploymentSource);
    }
}

TEST_F(RowMapping, OffersTheCloudsVersionOnlyUntilTheMediumsUpdateIsKnown)
{
    ProductDownloadLookup const online{ProductDownloadLookup::Found,
                                       download(ProductDownload::FullProduct, ProductDownload::Idle)};

    // NotFound leaves the question of an update open, so the cloud's 2.0.0 may be shown if there
    // is one. NoDownload settles it, and the row then keeps to the medium's own 1.0.0 although the
    // cloud's offer is still passed in.
    EXPECT_EQ(mediumRow({ProductDownloadLookup::NotFound}).version, "1.0.0");
    EXPECT_EQ(mediumRow({ProductDownloadLookup::NotFound}, online).version, "2.0.0");

    auto const row = mediumRow({ProductDownloadLookup::NoDownload}, online);
    EXPECT_EQ(row.version, "1.0.0");
    EXPECT_EQ(row.deploymentSource, DownloadListModel::MediaDeploymentSource);
    EXPECT_EQ(row.localInstallMediaName, "Collection");
}

TEST_F(RowMapping, FallsBackWhenTheLibraryHasNoName)
{
    ON_CALL(pal, getDisplayName(upid, _)).WillByDefault(Return(QV::PA::ERROR_UNKNOWN));
    auto const player = download(ProductDownload::Player, ProductDownload::Idle);

    EXPECT_EQ(toDownloadListModelDownloadWithDisplayName(player, installations, pal).name, player.displayName());
    // With no name, no product and no installation, the result equals a default Download, so
    // callers can recognise that there is nothing to show.
    EXPECT_EQ(contentInstallationDownload(upid, {}, true, false, pal, {}), Download{});
}

TEST_F(RowMapping, DescribesAContentLibraryFromWhatIsKnownOfIt)
{
    ON_CALL(pal, getDisplayName(upid, _)).WillByDefault(answer("Flügel"));
    ON_CALL(pal, getCompany(upid, _)).WillByDefault(answer("Partner"));
    // The vendor is filled in and the call still fails. The expected row has no vendor, so an
    // output argument must not be used before the result has been checked.
    ON_CALL(pal, getVendor).WillByDefault(DoAll(SetArgReferee<1>("half an answer"), Return(QV::PA::ERROR_UNKNOWN)));
    Product product{upid};
    product.setResources({.upid = upid, .cardIcon = "card"});
    record(Installation::Failed);

    auto const row = contentInstallationDownload(upid, installations.get(upid), true, false, pal, {{upid, product}});

    // Fields that are not named here must have their defaults. That covers the vendor and also the
    // progress, which was recorded as 0.75 but is not shown for a failed installation.
    EXPECT_EQ(row, (Download{.upid = upid,
                             .name = "Flügel",
                             .status = FullProductInstallFailedStatus,
                             .failureReason = "installer",
                             .company = "Partner",
                             .cardIcon = "card",
                             .isOemProduct = true,
                             .artifactAvailable = false}));
}

} // namespace
} // namespace qv::cloud::client
