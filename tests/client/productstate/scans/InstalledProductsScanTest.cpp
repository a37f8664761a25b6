#include "client/cloud/selfupdate/SelfUpdateCheck.h"
#include "client/common/Conversions.h"
#include "client/productstate/installed/InstalledProductsModel.h"
#include "client/productstate/installed/InstalledProductsScanConnector.h"
#include "client/productstate/installed/PALInstalledProductsScan.h"
#include "client/productstate/scans/HalvexAPIClient.h"
#include "client/productstate/scans/OwnedProductsLogger.h"
#include "client/productstate/scans/Scans.h"
#include "libs/qvlibs/gp/files/FileName.h"
#include "tests/client/productstate/scans/MockScans.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/products/library/ProductLibrary.h"
#include "tests/support/qt/Printers.h"

#include <boost/filesystem/operations.hpp>

#include <latch>
#include <thread>

namespace qv::cloud::client {
namespace {

using namespace testing;
using namespace QV::PA;
using commons::UPID;
using commons::VersionNumber;
using State = InstallLocation::State;
using Status = InstalledProductsScan::Status;

struct LibraryEntry
{
    eProductType type = eProductTypeApplication;
    std::string vendor = "Velmora GmbH";
    boost::filesystem::path folder{};
    VersionNumber standaloneVersion{1, 2, 0};
};

struct InstalledScan : Test
{
    InstalledScan()
    {
        ON_CALL(pal, getRelevantProducts).WillByDefault([this](auto& upids) {
            upids = relevant;
            return ERROR_NO_ERROR;
        });
        ON_CALL(pal, isOemProduct(Matcher<std::string const&>(Ne("Velmora GmbH")), _)).WillByDefault(Return(true));
    }

    UPID install(LibraryEntry const& entry)
    {
        auto const upid = relevant.emplace_back(commons::randomUPID());
        auto const folder = entry.folder.empty() ? "" : QV::GP::FileName::POSIX2HFSPath(entry.folder.string() + '/');
        ON_CALL(pal, isBundle(upid, _)).WillByDefault(answer<1>(entry.type == eProductTypeBundle));
        ON_CALL(pal, getProductType(upid, _)).WillByDefault(answer<1>(entry.type));
        ON_CALL(pal, getVendor(upid, _)).WillByDefault(answer<1>(entry.vendor));
        ON_CALL(pal, getDisplayName(upid, _)).WillByDefault(answer<1>("Flügel"));
        ON_CALL(pal, getInstalledVersion(upid, eTargetHighestVersion, _)).WillByDefault(answer<2>(VersionNumber{1, 3}));
        ON_CALL(pal, getInstalledVersion(upid, eTargetStandalone, _)).WillByDefault(answer<2>(entry.standaloneVersion));
        ON_CALL(pal, getInstallDir(upid, eTargetStandalone, _)).WillByDefault(answer<2>(folder));
        ON_CALL(pal, getContentDir(upid, _)).WillByDefault(answer<1>(folder));
        return upid;
    }

    std::vector<UPID> scannedUpids() const
    {
        std::vector<UPID> upids;
        for (auto const& product : scan.products()) {
            upids.push_back(product.upid);
        }
        return upids;
    }

    std::vector<UPID> relevant;
    NiceMock<MockEasyPAL> pal;
    NiceMock<MockScans> scans;
    PALInstalledProductsScan scan{pal, scans};
};

TEST_F(InstalledScan, LeavesOutBundlesAndWhatMayBeAnotherVendorsPlugIn)
{
    install({.type = eProductTypeBundle});
    install({.type = eProductTypePlugin, .vendor = "Partner"});
    auto const ownPlugIn = install({.type = eProductTypePlugin});
    auto const partnerApplication = install({.vendor = "Partner"});
    auto const ofUnknownType = install({.vendor = "Partner"});
    ON_CALL(pal, getProductType(ofUnknownType, _)).WillByDefault(Return(ERROR_UNKNOWN));
    auto const unanswered = install({.type = eProductTypePlugin, .vendor = "Partner"});
    ON_CALL(pal, isBundle(unanswered, _)).WillByDefault(Return(ERROR_UNKNOWN));

    scan.refresh();

    EXPECT_THAT(scannedUpids(), ElementsAre(ownPlugIn, partnerApplication, unanswered));
}

TEST_F(InstalledScan, JudgesTheFolderThatTheKindOfProductLivesIn)
{
    test::TemporaryRoot const root;
    auto const present = root / "Flügel: 2";
    auto const gone = root / "gone";
    create_directories(present);
    InstallLocation const valid{toQUrl(present), State::Valid};
    InstallLocation const emptied{toQUrl(present), State::Broken};
    InstallLocation const missing{toQUrl(gone), State::Broken};

    struct Case
    {
        LibraryEntry entry;
        InstallLocation contentDir;
        InstallLocation installDir;
    };
    InstalledProductsList expected;
    for (auto const& [entry, contentDir, installDir] : std::initializer_list<Case>{
             {{.folder = present}, {}, valid},
             {{.folder = gone}, {}, missing},
             {{.folder = present, .standaloneVersion = {}}, {}, emptied},
             {{.type = eProductTypeUtility, .folder = present, .standaloneVersion = {}}, {}, emptied},
             {{.type = eProductTypePlugin, .folder = present, .standaloneVersion = {}}, {}, valid},
             {{.type = eProductTypeContent, .folder = present}, valid, {}},
             {{.type = eProductTypeContent, .folder = gone}, missing, {}},
             {{.type = eProductTypeContent}, {}, {}},
         }) {
        expected.append({install(entry), "Flügel", {1, 3}, contentDir, installDir});
    }

    scan.refresh();

    ASSERT_EQ(scan.products().size(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(scan.products().at(row), expected.at(row)) << "row " << row;
    }
}

TEST_F(InstalledScan, StoresItsStatusBeforeItSignalsAndKeepsTheListThroughFailures)
{
    auto const upid = install({});
    std::vector<std::string> events;
    auto const text = [](Status status) { return status == Status::Succeeded ? "succeeded" : "failed"; };
    QObject::connect(&scan, &InstalledProductsScan::finished, [&](Status status) {
        EXPECT_EQ(scan.status(), status);
        EXPECT_FALSE(scan.refreshing());
        events.push_back(text(status));
    });
    QObject::connect(&scan, &InstalledProductsScan::refreshingChanged,
                     [&](bool refreshing) { events.push_back(refreshing ? "busy" : "idle"); });
    QObject::connect(&scan, &InstalledProductsScan::statusChanged,
                     [&](Status status) { events.push_back(std::string("now ") + text(status)); });
    auto const eventsOfAScan = [&] {
        scan.refresh();
        return std::exchange(events, {});
    };

    EXPECT_EQ(scan.status(), Status::None);
    EXPECT_THAT(eventsOfAScan(), ElementsAre("busy", "succeeded", "idle", "now succeeded"));

    ON_CALL(pal, getRelevantProducts).WillByDefault(Return(ERROR_NOT_CONNECTED));
    EXPECT_THAT(eventsOfAScan(), ElementsAre("busy", "failed", "idle", "now failed"));

    EXPECT_CALL(pal, getRelevantProducts).Times(0);
    EXPECT_CALL(scans, doProductScan()).WillOnce(Return(ERROR_ENGINE_BUSY));
    EXPECT_THAT(eventsOfAScan(), ElementsAre("busy", "failed", "idle"));

    EXPECT_CALL(scans, doProductInfoScan("")).WillOnce(Return(ERROR_FILE_ACCESS)).WillOnce(Throw(std::bad_alloc()));
    EXPECT_THAT(eventsOfAScan(), ElementsAre("busy", "failed", "idle"));
    EXPECT_THAT(eventsOfAScan(), ElementsAre("busy", "failed", "idle"));
    EXPECT_THAT(scannedUpids(), ElementsAre(upid));
}

TEST_F(InstalledScan, RequestsDuringAScanBecomeOneFullScanAfterIt)
{
    auto const upid = install({});
    InSequence const inOrder;
    EXPECT_CALL(scans, doProductScan(upid)).WillOnce([&] {
        EXPECT_TRUE(scan.refreshing());
        scan.refresh(upid);
        scan.refresh(upid);
        return ERROR_NO_ERROR;
    });
    EXPECT_CALL(scans, doProductInfoScan);
    EXPECT_CALL(scans, doProductScan());

    scan.refresh(upid);

    EXPECT_FALSE(scan.refreshing());
}

TEST_F(InstalledScan, OfManyRequestsAtOnceOnlyOneStartsAScan)
{
    constexpr int callers = 8;
    std::atomic<int> returned = 0;
    EXPECT_CALL(scans, doProductInfoScan).Times(2).WillRepeatedly([&] {
        EXPECT_TRUE(test::waitUntil([&] { return returned == callers - 1; }));
        return ERROR_NO_ERROR;
    });

    std::latch together(callers);
    std::vector<std::jthread> threads;
    for (int caller = 0; caller < callers; ++caller) {
        threads.emplace_back([&] {
            together.arrive_and_wait();
            scan.refresh();
            ++returned;
        });
    }
    threads.clear();

    EXPECT_EQ(scan.status(), Status::Succeeded);
}

TEST_F(InstalledScan, BeingUpToDateFillsTheModelAndAFailedScanLeavesItAlone)
{
    struct : SelfUpdateCheck
    {
        Status status() const override { return Status::UpToDate; }
        QString errorMessage() const override { return {}; }
        void start() override { Q_EMIT upToDate(); }
    } selfUpdate;
    InstalledProductsModel model;
    InstalledProductsScanConnector const connector(scan, selfUpdate, model);
    int updates = 0;
    QObject::connect(&model, &InstalledProductsModel::productsChanged, [&] { ++updates; });
    auto const upid = install({});

    selfUpdate.start();
    EXPECT_TRUE(model.productWithUpid(upid));

    EXPECT_CALL(scans, doProductInfoScan).WillOnce(Return(ERROR_FILE_ACCESS));
    selfUpdate.start();
    EXPECT_EQ(updates, 1);
}

TEST(InstalledScanOfTheRealLibrary, FindsProductsOnDiskAndNoticesWhenAFolderIsGone)
{
    test::TemporaryRoot const root;
    auto const synth = test::application(1, "Synth");
    auto const drums = test::content(2, "Drums").relevantFor(2);
    test::writeProductHints({synth, drums, test::application(3, "Not installed")});
    auto const synthFolder = test::installApplication(synth, "1.2.3");
    auto const drumsFolder = test::installContent(drums, "2.0.0");
    test::ProductLibrary library;
    OwnedProductsLogger logger;
    HalvexAPIClient apiClient([] { return HalvexAPIConfiguration{}; }, logger);
    Scans scans(library.pal(), library.easyPal(), apiClient, logger);
    PALInstalledProductsScan scan(library.easyPal(), scans);
    InstalledProduct const installedSynth{synth.upid, "Synth", {1, 2, 3}, {}, {toQUrl(synthFolder), State::Valid}};
    InstalledProduct installedDrums{drums.upid, "Drums", {2, 0, 0}, {toQUrl(drumsFolder), State::Valid}};

    scan.refresh();
    EXPECT_THAT(scan.products(), UnorderedElementsAre(installedSynth, installedDrums));

    remove_all(drumsFolder);
    scan.refresh(drums.upid);
    installedDrums.contentDir.state = State::Broken;
    EXPECT_THAT(scan.products(), UnorderedElementsAre(installedSynth, installedDrums));
    EXPECT_EQ(scan.status(), Status::Succeeded);
}

} // namespace
} // namespace qv::cloud::client
