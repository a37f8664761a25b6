/*
 * Checks how createInstallerConfig() turns a job, the product library's answers and the user's
 * settings into an installer configuration. The fixture prepares a job and mock answers with which
 * the call succeeds. A test then changes some of these inputs and calls create(), which reads them
 * afresh. System facts are overridden for the whole process, so they outlive a test unless they
 * are reset.
 */
#include "client/deployment/installation/InstallerConfiguration.h"

#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/common/FileLocations.h"
#include "libs/commons/CatalogueConstants.h"
#include "platform/SystemFacts.h"
#include "tests/client/deployment/installation/Jobs.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/MockEasyPAL.h"

namespace qv::cloud::client {
namespace {

using namespace testing;
using namespace QV::PA;

/// Starts from a job that needs the hard-drive workaround.
class InstallerConfigurationTest : public Test
{
protected:
    // Sets the answers with ON_CALL, so that a test can replace one by a later ON_CALL or
    // EXPECT_CALL, which takes precedence, and keep the rest.
    InstallerConfigurationTest()
    {
        artifact.hasLocalInstallMedia = true;
        artifact.osx1015HddWorkaround = true;
        ON_CALL(pal, getProductName).WillByDefault(answer("Kit"));
        ON_CALL(pal, getInternalName).WillByDefault(answer("kit"));
        ON_CALL(pal, getBinaryName(_, eTargetStandalone, _)).WillByDefault(answer<2>(".app"));
        ON_CALL(pal, getProductType).WillByDefault(answer(eProductTypeContent));
        ON_CALL(pal, getProductSpecificValues).WillByDefault(answer(ProductSpecificValues{{"Visibility", 3}}));
        ON_CALL(pal, getRegistryKey).WillByDefault(answer("Kit Key"));
        ON_CALL(pal, poweredBy).WillByDefault(answer("Tessaro"));
    }

    // Runs after a failed test too, so an older system set by one test does not reach the next.
    ~InstallerConfigurationTest() override { platform::overrideSystemFacts(std::nullopt); }

    installer::Configuration create() { return createInstallerConfig(artifact, pal, settings, "/scratch"); }

    test::TemporaryRoot root;
    NiceMock<MockEasyPAL> pal;
    Configuration settings;
    // The name has a letter outside ASCII, which has to survive the conversion from a Qt string to
    // the installer's path.
    InstallableArtifact artifact = test::job("Kït");
};

TEST_F(InstallerConfigurationTest, AFullProductGetsItsNamesAndFoldersThatExist)
{
    ON_CALL(pal, getBinaryName).WillByDefault(answer<2>("Kit.app"));
    // This folder is never created, so the configuration falls back to the standard application
    // folder, while the existing content folder is taken as it is.
    settings.setAppLocation(toQUrl(root / "gone"));
    settings.setContentLocation(toQUrl(root.path()));

    auto const config = create();

    EXPECT_TRUE(config.unattended);
    EXPECT_FALSE(config.isUpdate);
    EXPECT_EQ(config.installerPath, "/downloads/Kït.pkg");
    EXPECT_EQ(config.temporaryFolder, "/scratch");
    EXPECT_EQ(config.appLocation, toBoostFilesystemPath(standardAppLocation()));
    EXPECT_EQ(config.contentLocation, root.path());
    EXPECT_THAT(std::tie(config.productName, config.internalName, config.binaryName),
                FieldsAre("Kit", "kit", "Kit.app"));
}

TEST_F(InstallerConfigurationTest, AnUpdateGetsNoFoldersAndNoWorkaround)
{
    artifact.type = ProductDownload::Update;

    auto const config = create();

    EXPECT_TRUE(config.isUpdate);
    EXPECT_TRUE(config.appLocation.empty() && config.contentLocation.empty());
    EXPECT_FALSE(config.contentFromInstallMedium);
    // The fixture's library answers with a bare ".app", and that must not end up as a binary name.
    EXPECT_EQ(config.binaryName, "");
}

TEST_F(InstallerConfigurationTest, CopiesOnlyListedContentFromAMediumOnANewSystem)
{
    auto const config = create();
    EXPECT_TRUE(config.contentFromInstallMedium);
    EXPECT_EQ(config.registryKey, "Kit Key");
    EXPECT_EQ(config.poweredBy, "Tessaro");
    EXPECT_EQ(config.productSpecificValues,
              (installer::PreferenceValues{{"Visibility", 3}, {"ContentVersion", "2.0.1"}}));

    // Clears one condition at a time and restores it, which shows that each is needed and leaves
    // the job complete for the checks below.
    for (auto* condition : {&artifact.hasLocalInstallMedia, &artifact.osx1015HddWorkaround}) {
        *condition = false;
        EXPECT_FALSE(create().contentFromInstallMedium);
        *condition = true;
    }

    // Expects exactly two questions in the rest of the test. The first is answered with a plugin,
    // the second with the fixture's content product again, so that the last check depends on the
    // system alone.
    EXPECT_CALL(pal, getProductType).WillOnce(answer(eProductTypePlugin)).WillOnce(DoDefault());
    EXPECT_FALSE(create().contentFromInstallMedium);

    auto olderSystem = platform::systemFacts();
    olderSystem.operatingSystem.minorVersion = 14;
    platform::overrideSystemFacts(olderSystem);
    EXPECT_FALSE(create().contentFromInstallMedium);
}

TEST_F(InstallerConfigurationTest, PatchesTheListedProductsFromTheirListedBuildOn)
{
    // The fourth number of the version is the build, the only part that varies here.
    auto const isPatched = [this](commons::UPID const& upid, std::uint32_t build) {
        artifact.upid = upid;
        artifact.version = {1, 0, 0, build, true};
        return create().patchPostInstallScripts;
    };
    EXPECT_TRUE(isPatched(commons::s_postInstallPatchUpid1, 15));
    EXPECT_FALSE(isPatched(commons::s_postInstallPatchUpid1, 14));
    EXPECT_TRUE(isPatched(commons::s_postInstallPatchUpid2, 8));
    EXPECT_FALSE(isPatched(commons::s_postInstallPatchUpid2, 7));
    // Build 15 is enough for the first listed product, so the refusal comes from the UPID.
    EXPECT_FALSE(isPatched(commons::s_clientUpid, 15));
}

TEST_F(InstallerConfigurationTest, NamesTheFirstQuestionThatTheProductLibraryFailed)
{
    // Leaves the question broken for the rest of the test. The calls below therefore go backwards
    // through the order in which create() asks: each newly broken question comes before those
    // already broken and hides them. In the third call, for example, poweredBy and getRegistryKey
    // fail as well, but the message names getProductSpecificValues. The 20 in each text is the
    // number of the error returned here.
    auto const breakQuestion = [this](auto&& call, std::string const& text) {
        call.WillRepeatedly(Return(ERROR_PRODUCT_NOT_FOUND));
        EXPECT_THAT([this] { create(); }, ThrowsMessage<std::runtime_error>(text));
    };
    breakQuestion(EXPECT_CALL(pal, poweredBy), "Easy PAL poweredBy failed: 20");
    breakQuestion(EXPECT_CALL(pal, getRegistryKey), "Easy PAL getRegistryKey failed: 20");
    breakQuestion(EXPECT_CALL(pal, getProductSpecificValues), "Easy PAL getProductSpecificValues failed: 20");
    breakQuestion(EXPECT_CALL(pal, getProductType), "PAL error getProductType() 20");
    breakQuestion(EXPECT_CALL(pal, getBinaryName), "PAL error getBinaryName() 20");
    breakQuestion(EXPECT_CALL(pal, getInternalName), "PAL error getInternalName() 20");
    breakQuestion(EXPECT_CALL(pal, getProductName), "PAL error getProductName() 20");
}

} // namespace
} // namespace qv::cloud::client
