/*
 * Tests how a folder chosen by the user becomes the registered content library of a product. A
 * deployment passes from the orchestrator to the installation, which checks the location and adds
 * the product to the library; the results come back as an installation record, log messages and
 * tracking events, all collected by ContentServices. The fixture uses a product library filled
 * with two test products, while the last test replaces it with a mock to produce errors on demand.
 * The scan is a strict mock throughout, so an unexpected rescan fails a test.
 */
#include "client/common/Conversions.h"
#include "client/common/LogModel.h"
#include "client/deployment/content/ContentInstallationConnector.h"
#include "client/deployment/content/RealContentDeploymentOrchestrator.h"
#include "client/deployment/content/RealContentInstallation.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/client/MockInstalledProductsScan.h"
#include "tests/support/products/library/ProductLibrary.h"
#include "tests/support/qt/Printers.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using namespace testing;
using namespace tracking::installation;
using namespace QV::PA;
using boost::filesystem::path;
using commons::UPID;
using Status = ProductInstallation::Status;

/// The content services as the application wires them, with everything that they report.
struct ContentServices
{
    // Connects the chain that ends in `messages`: the orchestrator's log state goes to the log
    // model, whose message is stored as "title|text". The callbacks given to the installation
    // append to `attempts` and `outcomes`.
    ContentServices(IEasyPAL const& pal, UPID const& ownedProduct)
        : installation(
            pal, logModel, [this](auto event) { attempts.push_back(event); },
            [this](auto event) { outcomes.push_back(event); })
        , orchestrator(pal, installation, scan, installations, owned)
    {
        owned.setOwnedActualProducts({ownedProduct});
        QObject::connect(&orchestrator, &ContentDeploymentOrchestrator::logStateChanged, &logModel, &LogModel::log);
        QObject::connect(&logModel, &LogModel::logged, [this](LogMessage const& message) {
            messages.push_back((message.title + '|' + message.text).toStdString());
        });
    }

    // Members are constructed in this order. The vectors come first because the callbacks write to
    // them, then the models, and the orchestrator last because it takes most of the others.
    std::vector<std::string> messages;
    std::vector<LocateAttemptEvent> attempts;
    std::vector<LocateLibraryEvent> outcomes;
    LogModel logModel;
    OwnedProductsModel owned;
    ProductInstallationsModel installations;
    StrictMock<MockInstalledProductsScan> scan;
    RealContentInstallation installation;
    ContentInstallationConnector connector{installation, installations};
    RealContentDeploymentOrchestrator orchestrator;
};

class ContentDeployment : public Test
{
protected:
    // The body runs after `services` has been constructed, so the services exist before the
    // library has scanned the hints of the two products.
    ContentDeployment()
    {
        test::writeProductHints({drums, strings});
        library.scan();
    }

    // Creates missing parent folders and writes a container whose hints name only the given
    // product. Callers that need the folder take the parent of the result.
    path writeLibrary(test::TestProduct const& product, path const& file)
    {
        create_directories((root / file).parent_path());
        return test::writeContainer(root / file, test::productHints({product}), "1.2.0");
    }

    // The product is fixed to `drums`, the one that is owned. With `isAddLibrary` the attempt is
    // tracked as AddLibrary, without it as Locate.
    void deploy(path const& folder, bool isAddLibrary = true)
    {
        services.orchestrator.deployByUpid(drums.upid, toQString(folder), isAddLibrary);
    }

    test::TemporaryRoot root;
    test::TestProduct drums = test::content(1, "Drums").relevantFor(2);
    test::TestProduct strings = test::content(2, "Strings").relevantFor(2);
    test::ProductLibrary library;
    // Declared last because its initializer uses both `library` and `drums`.
    ContentServices services{library.easyPal(), drums.upid};
};

TEST_F(ContentDeployment, RecognisesTheProductsLibraryDirectlyInAFolder)
{
    // The wanted library sits between two of the other product, so the search must not stop at the
    // first container that it finds.
    writeLibrary(strings, "both/A.qvcnt");
    writeLibrary(drums, "both/M.qvcnt");
    writeLibrary(strings, "both/Z.qvcnt");
    writeLibrary(strings, "other/Strings.qvcnt");
    writeLibrary(drums, "upper/Drums.QVCNT");
    // Here the folder itself bears the extension. It is neither a library nor searched any deeper.
    writeLibrary(drums, "deep/below.qvcnt/Drums.qvcnt");
    test::writeFile(root / "notes.txt", "");

    // A wrong product is reported only where a library was found that belongs to another one. An
    // extension in capitals, a plain text file and a missing path are merely invalid.
    std::map<std::string, eProductLocationValidity> const cases{
        {"both", eLocationValid},    {"both/M.qvcnt", eLocationValid}, {"other", eLocationWrongProduct},
        {"upper", eLocationInvalid}, {"deep", eLocationInvalid},       {"notes.txt", eLocationInvalid},
        {"gone", eLocationInvalid},
    };
    for (auto const& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(services.installation.libraryPathIsValid(drums.upid, root / name), expected);
        // The same answer is expected when the product is named by its SNPID.
        EXPECT_EQ(services.installation.libraryPathIsValid(drums.snpid, root / name), expected);
    }
}

TEST_F(ContentDeployment, AddsALibraryOnceRescansAndReports)
{
    auto const folder = writeLibrary(drums, "Meine Klänge/Drums.qvcnt").parent_path();
    // Refreshing is allowed once, although the folder is deployed twice. The empty message list
    // shows that success is reported only after the rescan, which the action carries out on the
    // real library.
    EXPECT_CALL(services.scan, refresh(drums.upid)).WillOnce([&] {
        EXPECT_THAT(services.messages, IsEmpty());
        library.scan(drums.upid);
    });

    deploy(folder, false);
    deploy(folder, false);

    std::string contentDir;
    EXPECT_EQ(library.easyPal().getContentDir(drums.upid, contentDir), ERROR_NO_ERROR);
    // The library returns the folder in its own notation, which colonFolder produces for the
    // comparison.
    EXPECT_EQ(contentDir, test::colonFolder(folder));
    EXPECT_THAT(services.messages, ElementsAre("Install successful|Drums was successfully installed"));

    auto const record = services.installations.get(drums.upid);
    EXPECT_EQ(record.status, Status::Success);
    EXPECT_EQ(record.kind, ProductInstallation::Kind::ContentLibrary);
    EXPECT_EQ(record.artifact.path, toQString(folder));
    EXPECT_TRUE(record.artifact.hasLocalInstallMedia);

    // Asserted, because the next check reads the first element. The second deployment adds no
    // attempt.
    ASSERT_THAT(services.attempts, ElementsAre(FieldsAre("Drums", LocateType::Locate, Ne(boost::uuids::uuid{}))));
    // The outcome carries the identifier of its attempt, which ties the two events together, and
    // has no failure reason.
    EXPECT_THAT(services.outcomes,
                ElementsAre(FieldsAre("Drums", true, std::nullopt, services.attempts[0].installation_id)));
}

TEST_F(ContentDeployment, LocatesALibraryAgainAfterItHasMoved)
{
    EXPECT_CALL(services.scan, refresh(drums.upid)).Times(2).WillRepeatedly([&] { library.scan(drums.upid); });
    deploy(writeLibrary(drums, "first/Drums.qvcnt").parent_path(), false);

    // The registered folder no longer exists after this. Deploying the new one must count as a new
    // installation and not as a repetition, hence two rescans and two messages.
    rename(root / "first", root / "second");
    deploy(root / "second", false);

    std::string contentDir;
    EXPECT_EQ(library.easyPal().getContentDir(drums.upid, contentDir), ERROR_NO_ERROR);
    EXPECT_EQ(contentDir, test::colonFolder(root / "second"));
    EXPECT_THAT(services.messages, AllOf(SizeIs(2), Each("Install successful|Drums was successfully installed")));
}

TEST_F(ContentDeployment, ARejectedFolderLeavesNoTraceButItsMessageAndEvents)
{
    deploy("");
    deploy(writeLibrary(strings, "other/Strings.qvcnt").parent_path());

    auto const none = std::string("Directory does not contain a valid library.");
    auto const wrong = std::string("The selected library could not be installed");
    EXPECT_THAT(services.messages, ElementsAre("Installation failed|" + none, "Installation failed|" + wrong));
    EXPECT_THAT(services.attempts, AllOf(SizeIs(2), Each(FieldsAre(_, LocateType::AddLibrary, _))));
    // The reason in the event is the same text that the user reads in the message.
    EXPECT_THAT(services.outcomes, ElementsAre(FieldsAre(_, false, none, _), FieldsAre(_, false, wrong, _)));
    // No record is set for a rejected folder, and the strict scan mock would have failed on a
    // rescan.
    EXPECT_EQ(services.installations.get(drums.upid).status, Status::None);

    // An ordinary installation of the product is not this orchestrator's to report.
    services.installations.set(drums.upid, {.artifact = {.upid = drums.upid}, .status = Status::Success});
    EXPECT_THAT(services.messages, SizeIs(2));
}

TEST_F(ContentDeployment, RefusesAProductThatIsNotOwnedOrHasNoSnpid)
{
    auto const file = toQString(writeLibrary(strings, "Strings.qvcnt"));
    auto const unknown = test::testUPID(99);
    // Replaces the owned products. Strings is now known but not owned, while the product 99 is
    // owned but has no hints and thus no SNPID.
    services.owned.setOwnedActualProducts({unknown});

    services.orchestrator.deployByUpid(strings.upid, file, true);
    services.orchestrator.deployByUpid(unknown, file, true);

    EXPECT_THAT(services.messages,
                AllOf(SizeIs(2), Each("Installation failed|The selected library could not be installed")));
    // Both are refused before an attempt is tracked, although the file is a proper Strings
    // library.
    EXPECT_THAT(services.attempts, IsEmpty());
}

TEST(ContentRefusedByTheLibrary, FailsTheJobWhichCanBeTriedAgain)
{
    test::TemporaryRoot const root;
    auto const file = test::writeFile(root / "Drums.wqs", "");
    auto const upid = test::testUPID(1);
    NiceMock<MockEasyPAL> pal;
    ON_CALL(pal, getSNPID).WillByDefault(answer(SNPID(1)));
    ON_CALL(pal, getDisplayName(upid, _)).WillByDefault(answer("Drums"));
    // The first call reports a valid location together with an error code, and the error must win.
    // Later calls succeed, so both deployments get as far as addProduct.
    EXPECT_CALL(pal, checkProductLocation(upid, _, _))
        .WillOnce(DoAll(SetArgReferee<2>(eLocationValid), Return(ERROR_FILE_ACCESS)))
        .WillRepeatedly(answer<2>(eLocationValid));
    // The first error suggests a wrong library; the second yields the general text with its
    // number, 19. The second call happens at all only if a failed job does not block a new one.
    EXPECT_CALL(pal, addProduct).WillOnce(Return(ERROR_INVALID_ARGUMENT)).WillOnce(Return(ERROR_FILE_ACCESS));
    ContentServices services(pal, upid);

    EXPECT_EQ(services.installation.libraryPathIsValid(upid, file), eLocationInvalid);
    services.orchestrator.deployByUpid(upid, toQString(file), true);
    services.orchestrator.deployByUpid(upid, toQString(file), true);

    EXPECT_THAT(services.messages,
                ElementsAre("Installation failed|Drums could not be installed, did you select the wrong library?",
                            "Installation failed|Drums could not be installed (Error 19)"));
    EXPECT_THAT(services.outcomes.at(1), FieldsAre("Drums", false, "Drums could not be installed (Error 19)", _));
    EXPECT_EQ(services.installations.get(upid).status, Status::Failed);
    // The record keeps the title of the message, not its detailed text.
    EXPECT_EQ(services.installations.get(upid).error, "Installation failed");
}

} // namespace
} // namespace qv::cloud::client
