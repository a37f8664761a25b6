#include "client/productlists/DeployableProductsAvailableCheck.h"

#include "tests/support/client/Downloads.h"

#include <QMetaEnum>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using List = DownloadListModel;

List::Download row(List::eStatus status, bool oem = false)
{
    List::Download row;
    row.status = status;
    row.isOemProduct = oem;
    return row;
}

struct DeployableProducts : testing::Test
{
    DeployableProducts()
    {
        QObject::connect(&check, &DeployableProductsAvailableCheck::deployableFullProductsFound,
                         [this](bool found) { answer += found ? "install" : "no install"; });
        QObject::connect(&check, &DeployableProductsAvailableCheck::deployableUpdatesFound,
                         [this](bool found) { answer += found ? "update" : "no update"; });
    }

    std::string answerTo(ProductDownload::eType type, QVector<List::Download> const& rows)
    {
        check.numberOfDeployableProductsAvailable(type, rows);
        return std::exchange(answer, {});
    }

    std::vector<List::eStatus> statusesAnsweredWith(std::string const& expected, ProductDownload::eType type, bool oem)
    {
        std::vector<List::eStatus> statuses;
        auto const all = QMetaEnum::fromType<List::eStatus>();
        for (int index = 0; index < all.keyCount(); ++index) {
            auto const status = static_cast<List::eStatus>(all.value(index));
            if (answerTo(type, {row(List::FullProductInstallActiveStatus), row(status, oem)}) == expected) {
                statuses.push_back(status);
            }
        }
        return statuses;
    }

    ProductDownloadsModel downloads;
    DeployableProductsAvailableCheck check{downloads};
    std::string answer;
};

TEST_F(DeployableProducts, OneRowThatIsUntouchedOrFailedIsEnough)
{
    EXPECT_THAT(statusesAnsweredWith("install", ProductDownload::FullProduct, false),
                ElementsAre(List::UnknownStatus, List::FullProductDownloadFailedStatus,
                            List::FullProductInstallFailedStatus, List::InstallationBrokenStatus));
    EXPECT_THAT(statusesAnsweredWith("install", ProductDownload::FullProduct, true), IsEmpty());
    EXPECT_THAT(statusesAnsweredWith("update", ProductDownload::Update, true),
                ElementsAre(List::UnknownStatus, List::UpdateDownloadFailedStatus, List::UpdateInstallFailedStatus));

    EXPECT_EQ(answerTo(ProductDownload::Player, {}), "no install");
    EXPECT_EQ(answerTo(ProductDownload::Update, {}), "no update");
    EXPECT_EQ(answerTo(ProductDownload::Content, {row(List::UnknownStatus)}), "");
}

TEST_F(DeployableProducts, AProductOnAMediumCountsUntilItsUpdateIsUnderWay)
{
    auto const onMedium = test::offer(downloads, test::mediumDownload(commons::randomUPID()));
    auto const counts = [&](List::eDeploymentSource source) {
        auto complete = row(List::FullProductDownloadCompleteStatus);
        complete.downloadID = onMedium.downloadId();
        complete.deploymentSource = source;
        return answerTo(ProductDownload::FullProduct, {complete}) == "install";
    };
    EXPECT_TRUE(counts(List::MediaDeploymentSource));
    EXPECT_TRUE(counts(List::MediaAndUpdateDownloadDeploymentSource));

    test::offerNoUpdate(downloads, onMedium.upid(), onMedium.version());
    EXPECT_FALSE(counts(List::MediaAndUpdateDownloadDeploymentSource));

    auto const update = test::cloudDownload(onMedium.upid(), ProductDownload::Update, onMedium.version());
    test::offer(downloads, update);
    for (auto const& [state, expected] : {std::pair{ProductDownload::Idle, true},
                                          {ProductDownload::Active, false},
                                          {ProductDownload::Paused, false},
                                          {ProductDownload::Failed, true}}) {
        downloads.setDownloadState(update.downloadId(), state);
        EXPECT_EQ(counts(List::MediaAndUpdateDownloadDeploymentSource), expected) << state;
    }
}

} // namespace
} // namespace qv::cloud::client
