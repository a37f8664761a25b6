#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/installed/InstalledProductsModel.h"
#include "client/productstate/relevant/RealRelevantProductsModel.h"
#include "tests/support/client/Downloads.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using commons::UPID;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

InstalledProduct intact(UPID const& upid)
{
    return {upid, "Lumbra"};
}

InstalledProduct broken(UPID const& upid)
{
    return {.upid = upid, .name = "Lumbra", .contentDir = {{}, InstallLocation::State::Broken}};
}

auto listedAsUpdate(UPID const& upid)
{
    return FieldsAre(upid, true, true);
}

auto listedAsFullProduct(UPID const& upid)
{
    return FieldsAre(upid, false, true);
}

auto listedAsBroken(UPID const& upid)
{
    return FieldsAre(upid, false, false);
}

struct RelevantProducts : testing::Test
{
    UPID offered(ProductDownload::eType type)
    {
        return test::offer(downloads, test::cloudDownload(commons::randomUPID(), type)).upid();
    }

    ProductDownloadsModel downloads;
    InstalledProductsModel installed;
    ProductInstallationsModel installations;
    RealRelevantProductsModel relevant{downloads, installed, installations};
};

TEST_F(RelevantProducts, AProductStaysAmongThoseNotInstalledUntilTheReset)
{
    auto const present = offered(ProductDownload::FullProduct);
    auto const wanted = offered(ProductDownload::Player);
    installed.update({intact(present)});
    EXPECT_THAT(relevant.relevantProductsForNotInstalled(), ElementsAre(listedAsFullProduct(wanted)));

    installed.update({intact(wanted)});
    EXPECT_THAT(relevant.relevantProductsForNotInstalled(),
                ElementsAre(listedAsFullProduct(wanted), listedAsFullProduct(present)));

    relevant.reset();
    EXPECT_THAT(relevant.relevantProductsForNotInstalled(), ElementsAre(listedAsFullProduct(present)));
}

TEST_F(RelevantProducts, APartnersLibraryInstalledHereStaysAmongThoseNotInstalledUntilTheReset)
{
    auto const library = commons::randomUPID();
    auto const installedBefore = commons::randomUPID();
    auto const installedElsewhere = commons::randomUPID();
    installations.update(installedBefore, ProductInstallationsModel::SetSuccess{});
    installed.update({intact(installedBefore)});
    EXPECT_THAT(relevant.relevantPartnerProducts({library, installedBefore, installedElsewhere}),
                ElementsAre(library, installedElsewhere));

    installations.update(library, ProductInstallationsModel::SetSuccess{});
    installed.update({intact(installedBefore), intact(library), intact(installedElsewhere)});
    EXPECT_THAT(relevant.relevantPartnerProducts({library, installedBefore, installedElsewhere}), ElementsAre(library));

    // As after signing in again, or a refresh: installed before the list showed it, whenever that was.
    relevant.reset();
    EXPECT_THAT(relevant.relevantPartnerProducts({library, installedBefore, installedElsewhere}), IsEmpty());
}

TEST_F(RelevantProducts, ABrokenProductBecomesAnUpdateOnlyWhenItWasFixedElsewhere)
{
    auto const repaired = offered(ProductDownload::Update);
    auto const reinstalled = offered(ProductDownload::Update);
    auto const removed = offered(ProductDownload::Update);
    auto const healthy = offered(ProductDownload::Update);
    for (auto const& product : {broken(repaired), broken(reinstalled), broken(removed), intact(healthy)}) {
        installed.update({product});
        relevant.relevantProductsForAvailableUpdates();
    }
    EXPECT_THAT(relevant.relevantProductsForAvailableUpdates(),
                ElementsAre(listedAsBroken(repaired), listedAsBroken(reinstalled), listedAsBroken(removed),
                            listedAsUpdate(healthy)));

    installations.update(reinstalled, ProductInstallationsModel::SetSuccess{});
    installed.update({intact(repaired), intact(reinstalled)});
    EXPECT_THAT(relevant.relevantProductsForAvailableUpdates(),
                ElementsAre(listedAsUpdate(repaired), listedAsFullProduct(reinstalled), listedAsBroken(removed),
                            listedAsUpdate(healthy)));

    installed.update({});
    relevant.reset();
    EXPECT_THAT(relevant.relevantProductsForAvailableUpdates(), IsEmpty());
}

TEST_F(RelevantProducts, AnUpdateIsListedOnlyWhileItIsNewerThanTheInstalledVersion)
{
    auto const at = [](InstalledProduct product, commons::VersionNumber const& version) {
        product.version = version;
        return product;
    };
    // Each update is of version 2.0.0.
    auto const older = offered(ProductDownload::Update);
    auto const same = offered(ProductDownload::Update);
    auto const newer = offered(ProductDownload::Update);
    auto const unreadable = offered(ProductDownload::Update);
    installed.update(
        {at(intact(older), {1, 9, 0}), at(intact(same), {2, 0, 0}), at(intact(newer), {2, 1, 0}), broken(unreadable)});
    // The downloads come in no particular order.
    EXPECT_THAT(relevant.relevantProductsForAvailableUpdates(),
                UnorderedElementsAre(listedAsUpdate(older), listedAsBroken(unreadable)));

    // Updated: the row shows how that went until the next reset.
    installed.update({at(intact(older), {2, 0, 0})});
    EXPECT_THAT(relevant.relevantProductsForAvailableUpdates(),
                UnorderedElementsAre(listedAsUpdate(older), listedAsBroken(unreadable)));
    relevant.reset();
    EXPECT_THAT(relevant.relevantProductsForAvailableUpdates(), IsEmpty());
}

} // namespace
} // namespace qv::cloud::client
