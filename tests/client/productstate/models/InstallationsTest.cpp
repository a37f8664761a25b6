/*
 * Checks the rules by which installation jobs and installed products are stored, compared and
 * described. The installations model is led through a job's whole course while a handler records
 * the status before and after each signal. The other tests cover which fields make two jobs equal,
 * how lookups treat nameless and repeated products, and how the text about broken locations is put
 * together. No event loop is needed, as the signals are handled directly.
 */
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/installed/InstalledProductsModel.h"
#include "tests/support/client/Downloads.h"
#include "tests/support/qt/Printers.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using commons::randomUPID;
using testing::ElementsAre;
using testing::Pair;

TEST(ProductInstallationsModel, SignalsEachRealStepAndKeepsTheJob)
{
    using Model = ProductInstallationsModel;
    using enum ProductInstallation::Status;
    Model model;
    auto const player = toInstallableArtifact(test::cloudDownload(randomUPID(), ProductDownload::Player), {});
    std::vector<std::pair<ProductInstallation::Status, ProductInstallation::Status>> steps;
    QObject::connect(&model, &Model::changed, [&](auto const& upid, auto const& before, auto const& after) {
        // The model has to hold the new state before it signals, so that a handler that asks it
        // gets the same answer as the signal carries.
        EXPECT_EQ(model.get(upid), after);
        steps.emplace_back(before.status, after.status);
    });

    // Equal to what an unknown UPID yields anyway, so it is no change and gives no signal.
    model.set(player.upid, {});
    // Gives the first step, from None to None: the artifact is new although the status is not.
    model.set(player.upid, {.artifact = player});
    model.update(player.upid, Model::SetQueued{});
    model.update(player.upid, Model::SetActive{0.5F});
    // The same status and progress again, so no step is added. Six calls follow the empty one, and
    // five of them give a step.
    model.update(player.upid, Model::SetActive{0.5F});
    model.update(player.upid, Model::SetFailed{"No space"});
    // A failure adds its reason but keeps the artifact and the progress reached, here 0.5.
    EXPECT_EQ(model.get(player.upid), (ProductInstallation{player, Failed, 0.5F, "No space"}));
    model.update(player.upid, Model::SetSuccess{});

    EXPECT_THAT(steps, ElementsAre(Pair(None, None), Pair(None, Queued), Pair(Queued, Active), Pair(Active, Failed),
                                   Pair(Failed, Success)));
    EXPECT_EQ(model.get(player.upid).artifact.name, "Lumbra Player");
    EXPECT_EQ(model.get(randomUPID()), ProductInstallation{});
}

TEST(InstallableArtifact, TheWorkaroundFlagDoesNotMakeAnotherJob)
{
    InstallableArtifact const job{.upid = randomUPID(), .version = {1, 2, 0}, .path = "/a.pkg"};
    auto flagged = job;
    flagged.osx1015HddWorkaround = true;
    auto older = job;
    // Version and path pull in opposite directions: 1.1.0 is below 1.2.0, but /z.pkg is above
    // /a.pkg. The version has to decide, which puts this job first in the set.
    older.version = {1, 1, 0};
    older.path = "/z.pkg";

    EXPECT_EQ(job, flagged);
    // The set drops the flagged job as equal to the first, so the ordering has to ignore the flag
    // just as the comparison does.
    EXPECT_THAT((std::set{job, flagged, older}), ElementsAre(older, job));
}

TEST(InstalledProductsModel, DropsNamelessRowsAndFindsTheLastOfTwins)
{
    InstalledProduct const nameless{randomUPID()};
    InstalledProduct const first{randomUPID(), "Lumbra", {1}};
    InstalledProduct const twin{first.upid, "Lumbra", {2}};
    InstalledProductsModel model;
    QSignalSpy const changes(&model, &InstalledProductsModel::productsChanged);

    // Only the row without a name is dropped. Both twins stay in the list, and a lookup by their
    // shared UPID returns the later one, with version 2.
    model.update({nameless, first, twin});
    model.update({nameless, first, twin});
    EXPECT_THAT(model.products(), ElementsAre(first, twin));
    EXPECT_EQ(model.productWithUpid(first.upid), twin);
    EXPECT_EQ(model.productWithUpid(nameless.upid), std::nullopt);
    // Each update signals, even the second with the same rows.
    EXPECT_EQ(changes.size(), 2);

    model.update({});
    EXPECT_EQ(model.productWithUpid(first.upid), std::nullopt);
}

TEST(InstalledProduct, NamesItsBrokenLocations)
{
    InstallLocation const broken{{}, InstallLocation::State::Broken};
    // The name contains a placeholder mark of its own. If the name were filled in before another
    // argument, that mark would be replaced as well, so it has to come through unchanged.
    InstalledProduct product{.name = "100%1 Drums", .contentDir = broken};
    EXPECT_EQ(
        missingComponentsFailureReason(product),
        "Portavo could not find the content for 100%1 Drums. You may have trouble using or updating this product");

    // The content folder is still broken from above, so three locations have to be joined into one
    // list, with the last set off by nor.
    product.installDir = product.installDirVst64 = broken;
    EXPECT_THAT(missingComponentsFailureReason(product).toStdString(),
                testing::HasSubstr("the application, content, nor the 64 bit VST plugin for"));
}

} // namespace
} // namespace qv::cloud::client
