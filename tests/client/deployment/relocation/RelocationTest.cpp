/*
 * Exercises the relocation model on a temporary root with real folders and stored preferences, and
 * once on a mocked library that refuses to store a folder. The fixture wires the model to a
 * connector and a telemetry object and records what the model signals: error texts, batch states
 * and the number of relocatable products. A test makes its folders, sets expectations on the
 * strict mocks, calls the model and compares the records and the stored folders. The expectations
 * must come before the call, because a strict mock fails the test on a call that it does not
 * expect.
 */
#include "client/common/Conversions.h"
#include "client/common/LogModel.h"
#include "client/deployment/relocation/ProductRelocationModelConnector.h"
#include "client/deployment/relocation/ProductRelocationTelemetry.h"
#include "client/deployment/relocation/RealProductRelocationModel.h"
#include "client/productstate/installed/InstalledProductsModel.h"
#include "libs/qvlibs/gp/files/FileName.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/client/MockInstalledProductsScan.h"
#include "tests/support/products/library/ProductLibrary.h"
#include "tests/support/qt/Printers.h"
#include "uret/application/EventLoggers.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using namespace testing;
using boost::filesystem::path;
using State = BatchRelocationState;

struct MockRelocationLogger : RelocationEventLogger
{
    MOCK_METHOD(void, log, (QString const&, State, QString const&), (override));
};

struct MockBatchLogger : BatchRelocationEventLogger
{
    // The counts come as failed, then succeeded: a batch that finds one of three products logs 2,
    // 1.
    MOCK_METHOD(void, log, (State const&, std::uint32_t, std::uint32_t), (override));
};

// Members are built in the order of their declaration, so the root precedes everything made below
// it, and the model, the mocks and the list precede the connector and telemetry that are
// constructed from them. Destruction runs the other way round.
class Relocation : public Test
{
protected:
    Relocation()
    {
        // Reverb gets a hint but is not installed below, so it stands for a product that is known
        // yet absent.
        test::writeProductHints({drums, strings, synth, reverb});
        test::installContent(drums, "1.0.0");
        test::installContent(strings, "1.0.0");
        test::installApplication(synth, "1.0.0");
        library.scan();

        // The title is checked here for each message, so the tests need to compare the texts only.
        QObject::connect(&logModel, &LogModel::logged, [this](LogMessage const& message) {
            EXPECT_EQ(message.title, "Relocating failed");
            errors.push_back(message.text);
        });
        QObject::connect(
            &model, &ProductRelocationModel::batchRelocationStateChanged,
            [this](State state, uint failed, uint succeeded) { batch.emplace_back(state, failed, succeeded); });
        QObject::connect(&model, &ProductRelocationModel::numberOfRelocatableProductsChanged,
                         [this](uint count) { relocatable = count; });
    }

    /// Creates the folder, and in it `entry`.
    QUrl folder(path const& name, path const& entry = {})
    {
        // Folders that exist already are no error, so a test may name the same one again or add an
        // entry to it later.
        create_directories(root / name / entry);
        return toQUrl(root / name);
    }

    /// The folder that the product's preferences name; empty for none.
    static path recorded(test::TestProduct const& product, std::string const& key)
    {
        // A missing key becomes an empty string and so an empty path. The POSIX form is what can
        // be compared with paths below the root.
        return QV::GP::FileName(test::preferencesOf(product).get<std::string>(key).value_or("")).getPosixPath();
    }

    // The list also holds an application whose install folder is broken. It must not count as
    // relocatable: with three libraries passed in, the model reports 3, not 4.
    void breakContentOf(std::vector<commons::UPID> const& upids)
    {
        InstalledProductsList products{{.upid = synth.upid, .name = "Synth", .installDir = {.state = broken}}};
        for (auto const& upid : upids) {
            products.append({.upid = upid, .name = "Some library", .contentDir = {.state = broken}});
        }
        installed.update(products);
    }

    static constexpr auto broken = InstallLocation::State::Broken;

    test::TemporaryRoot root;
    test::TestProduct drums = test::content(1, "Drums");
    test::TestProduct strings = test::content(2, "Strings");
    test::TestProduct synth = test::application(3, "Synth");
    test::TestProduct reverb = test::plugin(4, "Reverb");
    commons::UPID unknown = test::testUPID(99);

    std::vector<QString> errors;
    std::vector<std::tuple<State, uint, uint>> batch;
    uint relocatable = 0;

    test::ProductLibrary library;
    LogModel logModel;
    // Being strict, it also proves the absence of a rescan in each test that sets no expectation
    // on it.
    StrictMock<MockInstalledProductsScan> scan;
    InstalledProductsModel installed;
    StrictMock<MockRelocationLogger> logger;
    StrictMock<MockBatchLogger> batchLogger;
    RealProductRelocationModel model{library.easyPal()};
    ProductRelocationModelConnector connector{model, logModel, scan, installed};
    ProductRelocationTelemetry telemetry{model, logger, batchLogger};
};

TEST_F(Relocation, AContentFolderMustExistAndBearTheProductsName)
{
    // The name may stand anywhere in the last part of the path, and a trailing slash does not hide
    // it.
    EXPECT_TRUE(model.isValidContentLocation(drums.upid, folder("My Drums Library")));
    EXPECT_TRUE(model.isValidContentLocation(drums.upid, folder("Drums/")));

    // Each refusal breaks one rule: the case differs, only the parent bears the name, the folder
    // does not exist, the URL is not a local file, the product is unknown. For the last one the
    // folder itself would do for Drums.
    EXPECT_FALSE(model.isValidContentLocation(drums.upid, folder("drums")));
    EXPECT_FALSE(model.isValidContentLocation(drums.upid, folder("Drums/Samples")));
    EXPECT_FALSE(model.isValidContentLocation(drums.upid, toQUrl(root / "Drums gone")));
    EXPECT_FALSE(model.isValidContentLocation(drums.upid, QUrl("https://velmora.example/Drums")));
    EXPECT_FALSE(model.isValidContentLocation(unknown, folder("Drums")));
}

TEST_F(Relocation, OtherFoldersMustHoldTheBinaryExceptAPluginsOwn)
{
    auto const application = folder("app", "Synth.app");
    auto const plugins = folder("vst", "Synth.vst");

    EXPECT_TRUE(model.isValidInstallLocation(synth.upid, application));
    EXPECT_TRUE(model.isValidVstLocation(synth.upid, plugins));
    EXPECT_TRUE(model.isValidVst64Location(synth.upid, plugins));
    // A plugin's own install folder needs only to exist: this one holds nothing of Reverb.
    EXPECT_TRUE(model.isValidInstallLocation(reverb.upid, plugins));

    EXPECT_FALSE(model.isValidInstallLocation(synth.upid, plugins));
    // The entry must match the binary's whole name; a longer name that begins with it is not
    // enough.
    EXPECT_FALSE(model.isValidInstallLocation(synth.upid, folder("near", "Synth.app.old")));
    EXPECT_FALSE(model.isValidInstallLocation(reverb.upid, toQUrl(root / "gone")));
    EXPECT_FALSE(model.isValidInstallLocation(unknown, application));
    // The exception ends at the install location. As a VST folder, the same place is refused for
    // Reverb.
    EXPECT_FALSE(model.isValidVstLocation(reverb.upid, plugins));
}

TEST_F(Relocation, RecordsEachGivenFolderAndRescans)
{
    // Expected exactly once, although three folders are recorded.
    EXPECT_CALL(scan, refresh());
    EXPECT_CALL(logger, log(QString("Synth"), RelocationEventLogger::State::Succeeded, QString()));

    // An empty URL leaves its folder alone, so no content folder is recorded.
    model.relocateProduct(synth.upid, {}, folder("app", "Synth.app"), folder("vst", "Synth.vst"),
                          folder("vst64", "Synth.vst"));

    EXPECT_EQ(recorded(synth, "ContentDir"), "");
    EXPECT_EQ(recorded(synth, "InstallDir"), root / "app");
    EXPECT_EQ(recorded(synth, "InstallVSTDir"), root / "vst");
    EXPECT_EQ(recorded(synth, "InstallVST64Dir"), root / "vst64");
    EXPECT_THAT(errors, IsEmpty());
}

// The content folder is valid and is written first; the empty install folder then ends the call,
// so the valid VST folder is never recorded. Nothing is rolled back, and no rescan follows either
// failure.
TEST_F(Relocation, StopsAtTheFirstBadFolderAndKeepsWhatItWrote)
{
    auto const failed = RelocationEventLogger::State::Failed;
    QString const badInstall = "Relocation failed. The install location is not valid. ";
    QString const notFound = "Relocation failed. Product not found. ";
    EXPECT_CALL(logger, log(QString("Synth"), failed, badInstall));
    EXPECT_CALL(logger, log(QString("Unknown product"), failed, notFound));

    model.relocateProduct(synth.upid, folder("Synth Library"), folder("empty"), folder("vst", "Synth.vst"), {});
    // An unknown product is an error even when no folder is given.
    model.relocateProduct(unknown, {}, {}, {}, {});

    EXPECT_THAT(errors, ElementsAre(badInstall, notFound));
    EXPECT_EQ(recorded(synth, "ContentDir"), root / "Synth Library");
    EXPECT_EQ(recorded(synth, "InstallVSTDir"), "");
}

TEST_F(Relocation, ABatchFindsBrokenContentInRealSubFoldersOnly)
{
    // Only this folder can match. The next three resemble Strings but differ in case, are hidden,
    // or are a link, so Strings fails along with the unknown product: 2 failed, 1 succeeded.
    auto const base = folder("moved/", "Big Drums Library");
    folder("moved", "strings");
    folder("moved", ".Strings");
    create_directory_symlink(root.path(), root / "moved/Strings");
    breakContentOf({drums.upid, strings.upid, unknown});
    EXPECT_EQ(relocatable, 3U);
    EXPECT_CALL(scan, refresh());
    EXPECT_CALL(batchLogger, log(BatchRelocationEventLogger::State::PartiallySucceeded, 2, 1));

    model.batchRelocateContentProducts(base);

    EXPECT_THAT(batch, ElementsAre(FieldsAre(State::InProgress, 0, 0), FieldsAre(State::PartialSuccess, 2, 1)));
    EXPECT_EQ(recorded(drums, "ContentDir"), root / "moved/Big Drums Library");
}

TEST_F(Relocation, EveryBatchEndsInAnOutcome)
{
    // The order ties the one rescan to the first batch, ahead of its log entry. The two failed
    // batches must not rescan.
    InSequence const inOrder;
    EXPECT_CALL(scan, refresh());
    EXPECT_CALL(batchLogger, log(BatchRelocationEventLogger::State::Succeeded, 0, 0));
    EXPECT_CALL(batchLogger, log(BatchRelocationEventLogger::State::Failed, 1, 0));
    EXPECT_CALL(batchLogger, log(BatchRelocationEventLogger::State::Failed, 0, 0));

    // Nothing is broken yet, so there is nothing to find and the batch succeeds with 0 and 0.
    model.batchRelocateContentProducts(folder("empty"));
    breakContentOf({drums.upid});
    model.batchRelocateContentProducts(folder("empty"));
    // A missing base folder fails the batch before products are counted: Drums is still broken,
    // yet the counts are 0 and 0.
    model.batchRelocateContentProducts(toQUrl(root / "gone"));

    EXPECT_THAT(batch.back(), FieldsAre(State::Failure, 0, 0));
}

TEST(RelocationRefusedByTheLibrary, IsAFailure)
{
    test::TemporaryRoot const root;
    // Serves twice: as a content folder that bears the product's name, and as the binary that the
    // root holds when it is given as the VST64 folder. Both pass validation, so only the refused
    // write can fail.
    create_directory(root / "Drums");
    NiceMock<MockEasyPAL> pal;
    ON_CALL(pal, getProductName).WillByDefault(answer("Drums"));
    ON_CALL(pal, getBinaryName).WillByDefault(answer<2>("Drums"));
    ON_CALL(pal, setContentDir).WillByDefault(Return(QV::PA::ERROR_FILE_ACCESS));
    ON_CALL(pal, setInstallDir).WillByDefault(Return(QV::PA::ERROR_FILE_ACCESS));
    RealProductRelocationModel model(pal);
    StrictMock<MockRelocationLogger> logger;
    StrictMock<MockBatchLogger> batchLogger;
    ProductRelocationTelemetry const telemetry(model, logger, batchLogger);
    auto const failed = RelocationEventLogger::State::Failed;
    EXPECT_CALL(logger, log(_, failed, QString("Setting the new content location failed. ")));
    EXPECT_CALL(logger, log(_, failed, QString("Setting the new VST64 location failed. ")));
    // The folder is found but cannot be recorded, so the product counts as failed. The batch
    // reports here alone; the other logger expects just the two single relocations.
    EXPECT_CALL(batchLogger, log(BatchRelocationEventLogger::State::Failed, 1, 0));

    model.relocateProduct({}, toQUrl(root / "Drums"), {}, {}, {});
    model.relocateProduct({}, {}, {}, {}, toQUrl(root.path()));
    // There is no connector in this test, so the broken product is handed to the model directly.
    model.updateBrokenContentProducts({{.contentDir = {.state = InstallLocation::State::Broken}}});
    model.batchRelocateContentProducts(toQUrl(root.path()));
}

} // namespace
} // namespace qv::cloud::client
