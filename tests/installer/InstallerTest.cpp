/*
 * Installer is exercised from the check of its configuration to complete installations in every
 * packaging, including failures, hostile names and links that lead elsewhere. The first tests
 * construct it directly. The others go through the InstallingTest fixture: a product or file
 * becomes a configuration, install() runs it, and the test reads back files, versions and
 * preferences. The root lasts for a whole test, so successive installations build on each other,
 * which the tests of updates and repeated attempts rely on.
 */
#include "standins/packages/ArchiveWriter.h"
#include "tests/installer/InstallingTest.h"
#include "tests/support/Wait.h"

#include <unistd.h>

#include <future>

namespace qv::installer {
namespace {

using namespace testing;
using standins::catalogue::Packaging;
using standins::catalogue::ProductKind;
using standins::packages::ArchiveFormat;
using test::readFile;
using test::writeFile;

TEST(InstallerConfiguration, IsRejectedUnlessTheKindOfFileIsKnown)
{
    EXPECT_THAT([] { Installer({}); }, failsWith(1, "the installer path cannot be empty"));
    // An unknown ending, no ending at all, and an archive that is declared to be plain, so that
    // its .zip no longer says anything about the content.
    for (auto const& configuration : {Configuration{.installerPath = "a.tar"}, Configuration{.installerPath = "a"},
                                      Configuration{.container = Container::Plain, .installerPath = "a.zip"}}) {
        EXPECT_THAT([&] { Installer{configuration}; }, failsWith(1, "could not detect the installer type"));
    }
    // What the configuration states need not be detected, and for a disk image the container alone
    // is enough. The constructor does not ask for the file to exist.
    EXPECT_NO_THROW(Installer({.container = Container::Plain, .type = Type::App, .installerPath = "a"}));
    EXPECT_NO_THROW(Installer({.container = Container::DiskImage, .installerPath = "a"}));
}

TEST(InstallerStart, FailsBeforeAnythingIsInstalled)
{
    test::TemporaryRoot const root;
    // The mixed case of the endings is deliberate: Missing.DMG must give the same code as
    // Missing.pkg.
    writeFile(root / "Setup.PKG", "");
    writeFile(root / "Setup.exe", "");
    writeFile(root / "Tool.App/file", "");

    // Setup.exe gets past the constructor and fails only at the start. A missing file gives 2 for
    // a package or an image but 10 for an archive.
    std::map<std::string, int> const codes{{"Setup.exe", 1}, {"Missing.pkg", 2},  {"Missing.DMG", 2},
                                           {"Tool.App", 6},  {"Missing.zip", 10}, {"Setup.PKG", 21}};
    for (auto const& [name, code] : codes) {
        Installer installer({.unattended = true, .installerPath = root / name, .temporaryFolder = root.path()});
        EXPECT_THAT([&] { return installer.start(); }, failsWith(code)) << name;
        // An Installer can be started once. A second start gives 20 even when the first one
        // failed.
        EXPECT_THAT([&] { return installer.start(); }, failsWith(20)) << name;
    }
}

TEST(InstallerException, TakesItsTextFromTheCodeAlone)
{
    // The detail stays out of what(), which holds just the text that belongs to the code.
    EXPECT_STREQ(Exception(Exception::Type{18}, "detail").what(), "Mosswick is running");
    EXPECT_EQ(Exception(Exception::Type{26}).message(), "An unknown error occurred");
}

class EachContainer : public InstallingTest, public WithParamInterface<Packaging>
{
};

INSTANTIATE_TEST_SUITE_P(, EachContainer, Values(Packaging::Pkg, Packaging::Dmg, Packaging::Iso, Packaging::Zip));

TEST_P(EachContainer, InstallsAnApplicationAndThenItsUpdate)
{
    auto const product = catalogue.add({.name = "Big Tool", .packaging = GetParam(), .payloadBytes = 2'000'000});
    auto const full = configurationFor(product);
    auto const update = configurationFor(catalogue.publish(product.upid, {.version = {1, 1, 0}}));
    auto const bundle = applications / "Big Tool/Big Tool.app";
    // Nothing is installed yet that the update could apply to.
    EXPECT_THAT([&] { install(update); }, failsWith(3));

    auto const result = install(full);

    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.restart, RestartState::NoRestart);
    // The registered folder is the one around the bundle, "my applications/Big Tool", not the
    // bundle itself.
    EXPECT_EQ(registeredFolder("Big Tool", "InstallDir"), bundle.parent_path());
    EXPECT_EQ(versionOf(bundle), "1.0.0");
    EXPECT_EQ(file_size(bundle / "Contents/Resources/Engine.dat"), 2'000'000);
    // keepMosswickChoice is not set, so the package's Mosswick choice has to be switched off.
    EXPECT_FALSE(exists(root / "Applications/Velmora/Mosswick"));
    // An assertion, because back() below must not be called on an empty vector.
    ASSERT_THAT(progress, SizeIs(Gt(3)));
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(progress.back(), 1);

    // The update's configuration names no location, yet it has to reach the bundle where the full
    // package put it.
    EXPECT_TRUE(install(update).succeeded);
    EXPECT_EQ(versionOf(bundle), "1.1.0");
    // Version 1.0.0 may not replace the 1.1.0 that is now installed.
    EXPECT_THAT([&] { install(full); }, failsWith(17));
}

TEST_P(EachContainer, RunsNothingThatANameSpellsOut)
{
    // Holds what a shell would act on: quotes, command substitution, separators, a pattern, a
    // variable and redirections. The leading hyphen could also pass for an option.
    std::string const hostile = R"n(-Bö "q" 'q' $(touch ran) `touch ran`; touch ran & [a]* \ $HOME <x>)n";
    // "touch ran" would write to the current directory, so that has to be the root, where the last
    // expectation looks.
    boost::filesystem::current_path(root.path());
    // Both folders are renamed before configurationFor() reads them. The content folder gets one
    // more quote and is not created here.
    downloads /= hostile;
    content /= hostile + "'";
    create_directories(downloads);
    auto const product = catalogue.add({.name = hostile, .kind = ProductKind::Content, .packaging = GetParam()});

    EXPECT_TRUE(install(configurationFor(product)).succeeded);

    EXPECT_EQ(registeredFolder(hostile, "ContentDir"), content / (hostile + " Library"));
    EXPECT_THAT(preferences(hostile), Contains(Pair("ContentVersion", platform::PropertyValue("1.0.0"))));
    EXPECT_TRUE(exists(content / (hostile + " Library/Samples/Samples.dat")));
    EXPECT_FALSE(exists(root / "ran"));
}

TEST_P(EachContainer, GivesItsCodeWhenCutShort)
{
    // The code depends on the container, because a cut package, image or archive is noticed at
    // different steps.
    std::map<Packaging, int> const codes{
        {Packaging::Pkg, 28}, {Packaging::Dmg, 8}, {Packaging::Iso, 8}, {Packaging::Zip, 10}};
    auto const configuration =
        configurationFor(catalogue.add({.name = "Tool", .packaging = GetParam(), .payloadBytes = 2'000'000}));
    // The payload of 2,000,000 bytes keeps the file longer than this. resize_file would extend a
    // shorter file instead of cutting it.
    resize_file(configuration.installerPath, 1'000'000);

    EXPECT_THAT([&] { install(configuration); }, failsWith(codes.at(GetParam())));
    EXPECT_THAT(preferences("Tool"), IsEmpty());
}

TEST_F(InstallingTest, InstallsThePluginFormatsThatAreNotDeselected)
{
    auto configuration = configurationFor(catalogue.productNamed("Nimbrel Reverb"));
    // Only this format is switched off. The others are expected without having been asked for.
    configuration.components[InstallComponentType::Aax].isSelected = false;

    EXPECT_TRUE(install(configuration).succeeded);

    EXPECT_EQ(registeredFolder("Nimbrel Reverb", "InstallDir"), applications / "Nimbrel Reverb");
    EXPECT_EQ(versionOf(root / "Library/Audio/Plug-Ins/VST/Nimbrel Reverb.vst"), "1.0.0");
    EXPECT_EQ(versionOf(root / "Library/Audio/Plug-Ins/Components/Nimbrel Reverb.component"), "1.0.0");
    EXPECT_FALSE(exists(root / "Library/Application Support/Avid"));
}

TEST_F(InstallingTest, AsksForARestartForThePackageOrForADriver)
{
    // The first package asks for the restart itself. The second product has nothing set but its
    // name, and that has to be enough.
    for (auto const& product : {Product{.name = "Tool", .needsRestart = true}, Product{.name = "Aurvik Link"}}) {
        EXPECT_EQ(install(configurationFor(catalogue.add(product))).restart, RestartState::RestartRequired);
    }
}

TEST_F(InstallingTest, TheGraphicalInstallerUsesThePackagesOwnLocations)
{
    auto configuration = configurationFor(catalogue.add({.name = "A $(Tool)"}));
    // The configuration still names "my applications", which must have no effect once the
    // installation is not unattended.
    configuration.unattended = false;

    EXPECT_TRUE(install(configuration).succeeded);
    EXPECT_EQ(versionOf(root / "Applications/Velmora/A $(Tool)/A $(Tool).app"), "1.0.0");
}

TEST_F(InstallingTest, RefusesAFileThatIsNoPackage)
{
    auto garbage = configurationFor(writeFile(downloads / "garbage.pkg", "garbage"));

    EXPECT_THAT([&] { install(garbage); }, failsWith(15));
    // The same bytes fail with another code when they are declared to be an update.
    garbage.isUpdate = true;
    EXPECT_THAT([&] { install(garbage); }, failsWith(5));
}

TEST_F(InstallingTest, DetachesAnEarlierMountOfTheSameImageOnly)
{
    // Taken as a pattern or a variable, this name would no longer match its own image.
    auto const configuration = configurationFor(catalogue.add({.name = "A [1] $x", .packaging = Packaging::Dmg}));
    // A copy with the same bytes, so only the path of the file tells the two images apart.
    std::filesystem::copy_file(configuration.installerPath.string(), (root / "Other.dmg").string());
    // The pattern stands for the one image in downloads. Unless both are attached first, the rest
    // would prove nothing.
    ASSERT_EQ(std::system(R"(cd "$PORTAVO_ROOT" && hdiutil attach downloads/*.dmg && hdiutil attach Other.dmg)"), 0);

    EXPECT_TRUE(install(configuration).succeeded);

    EXPECT_THAT(namesIn(root / "Volumes"), ElementsAre("Other"));
    // TearDown() expects no volumes, so the one that rightly stayed is removed by hand.
    remove_all(root / "Volumes/Other");
}

TEST_F(InstallingTest, FailsWhenTheHelperDiesInMidInstallation)
{
    auto package = packageOf(catalogue.add({.name = "Tool"}), {1, 0, 0});
    // Outlives the helper, and holds the output pipe open, until the test has seen the failure.
    package.postInstallScript = R"(touch "$3/running"; while [ -e "$3/running" ]; do sleep 0.02; done; exit 1)";
    writePackage(package, downloads / "Tool.pkg");

    // install() blocks until the installation ends, so it runs on its own thread while this one
    // kills the helper.
    auto outcome = std::async(std::launch::async, install, configurationFor(downloads / "Tool.pkg")).share();
    // The script creates this file, so once it exists the installation is certainly under way.
    ASSERT_TRUE(test::waitUntil([&] { return exists(root / "running"); }));
    helper.kill();

    // The failure has to arrive while the script still holds the pipe, so waiting for the end of
    // the output would not do. This is no assertion, because the marker must be removed in either
    // case or the script would loop on.
    EXPECT_EQ(outcome.wait_for(test::deadline), std::future_status::ready);
    remove(root / "running");
    EXPECT_THAT([&] { outcome.get(); }, failsWith(13));
}

TEST_F(InstallingTest, CopiesABundleOutOfAnImageOverTheOneThatTheLocationNames)
{
    // The name of the second file looks like a link in a listing, but it is a plain file and must
    // be copied as one.
    writeFile(root / "image/Tool.app/Contents/Info.plist", "plist");
    writeFile(root / "image/Tool.app/Contents/MacOS/a -> b", "code");
    archiveFolder(ArchiveFormat::Iso9660, root / "image", downloads / "Tool.dmg");
    auto configuration = configurationFor(downloads / "Tool.dmg");
    // writeFile returns the path of the file, so the location is the existing bundle "Tool 2.APP"
    // and not a folder of applications. Tool.app has to take its place, which leaves a single name
    // there.
    configuration.appLocation = writeFile(applications / "Tool 2.APP/old", "").parent_path();

    auto const result = install(configuration);

    EXPECT_TRUE(result.succeeded);
    EXPECT_THAT(result.messages, IsEmpty());
    EXPECT_THAT(namesIn(applications), ElementsAre("Tool.app"));
    EXPECT_EQ(readFile(applications / "Tool.app/Contents/MacOS/a -> b"), "code");
    EXPECT_THAT(progress, ElementsAre(1.0F / 5, 2.0F / 5));
}

TEST_F(InstallingTest, CopiesWhatTheLinksOfABundlePointTo)
{
    // Up from code through A and Versions to Tool.app.
    auto const bundle =
        writeFile(downloads / "Tool.app/Versions/A/code", "code").parent_path().parent_path().parent_path();
    create_symlink("Versions/A", bundle / "Current");
    // A link to nothing is left out without failing the installation.
    create_symlink("nowhere", bundle / "dangling");

    EXPECT_TRUE(install(configurationFor(bundle)).succeeded);

    EXPECT_THAT(namesIn(applications / "Tool.app"), UnorderedElementsAre("Versions", "Current"));
    // The link arrives as a real folder with its own copy of the files.
    EXPECT_FALSE(is_symlink(applications / "Tool.app/Current"));
    EXPECT_EQ(readFile(applications / "Tool.app/Current/code"), "code");
}

TEST_F(InstallingTest, FollowsNoLinkOfABundleOutOfItOrIntoALoop)
{
    auto const contents = writeFile(downloads / "Tool.app/Contents/Resources/data", "data").parent_path().parent_path();
    auto const outside = writeFile(root / "private/secret", "secret").parent_path();
    create_directory_symlink(outside, contents / "leak");
    create_symlink(outside / "secret", contents / "secret");
    // The path climbs out to downloads and comes back into the same bundle. Where it ends is what
    // counts, so this one is copied.
    create_symlink("Resources/../../../Tool.app/Contents/Resources", contents / "Inner");
    create_directory_symlink(".", contents / "loop");
    // Leads from Resources up to Tool.app, which contains it, so following it would never end.
    create_directory_symlink("../..", contents / "Resources/up");

    EXPECT_TRUE(install(configurationFor(contents.parent_path())).succeeded);

    auto const installed = applications / "Tool.app/Contents";
    EXPECT_THAT(namesIn(installed), UnorderedElementsAre("Resources", "Inner"));
    EXPECT_THAT(namesIn(installed / "Resources"), ElementsAre("data"));
    EXPECT_FALSE(is_symlink(installed / "Inner"));
    EXPECT_EQ(readFile(installed / "Inner/data"), "data");
}

TEST_F(InstallingTest, ReportsThePartOfABundleThatCouldNotBeCopied)
{
    auto const source = writeFile(downloads / "Tool.app/a -> b/file", "new").parent_path();
    // A plain file stands where the folder of the same name has to go, so copying that folder
    // cannot succeed.
    auto const inTheWay = writeFile(applications / "Tool.app/a -> b", "a file where the folder belongs");

    // The detail names the folder that failed and the folder it was to go into. The arrow in the
    // name must not upset either path.
    EXPECT_THAT([&] { install(configurationFor(source.parent_path())); },
                failsWith(12, "could not copy " + source.string() + " to " + inTheWay.parent_path().string()));
}

TEST_F(InstallingTest, WritesNothingThroughALinkInTheBundlesPlace)
{
    auto const bundle = writeFile(downloads / "Tool.app/Contents/Info.plist", "new").parent_path().parent_path();
    auto const outside = writeFile(root / "outside/Info.plist", "outside").parent_path();
    create_directories(applications / "Tool.app");
    // A link in place of a folder makes the installation fail, since copying through it would
    // overwrite the file outside.
    create_directory_symlink(outside, applications / "Tool.app/Contents");

    EXPECT_THAT([&] { install(configurationFor(bundle)); }, failsWith(12));
    EXPECT_EQ(readFile(outside / "Info.plist"), "outside");

    // Removes the link only, not the folder it points to.
    remove(applications / "Tool.app/Contents");
    create_directories(applications / "Tool.app/Contents");
    create_symlink(outside / "Info.plist", applications / "Tool.app/Contents/Info.plist");
    // A link in place of a file is replaced by the new file, so this time the installation
    // succeeds.
    EXPECT_TRUE(install(configurationFor(bundle)).succeeded);
    EXPECT_EQ(readFile(outside / "Info.plist"), "outside");
    EXPECT_FALSE(is_symlink(applications / "Tool.app/Contents/Info.plist"));
    EXPECT_EQ(readFile(applications / "Tool.app/Contents/Info.plist"), "new");
}

TEST_F(InstallingTest, WritesNothingIntoAFolderOfAnotherUserInTheBundlesPlace)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    auto const bundle = writeFile(downloads / "Tool.app/Contents/Info.plist", "new").parent_path().parent_path();
    // A neighbour who may make folders where applications go makes the bundle's before it is installed.
    auto const planted = applications / "Tool.app";
    create_directories(planted);
    // From here on the folder belongs to a user other than the one who installs.
    ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);

    EXPECT_THAT([&] { install(configurationFor(bundle)); }, failsWith(12));
    EXPECT_TRUE(is_empty(planted));

    // Nothing but the owner changes, so the success that follows shows that the owner alone caused
    // the failure.
    ASSERT_EQ(::chown(planted.c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_TRUE(install(configurationFor(bundle)).succeeded);
    EXPECT_EQ(readFile(planted / "Contents/Info.plist"), "new");
}

} // namespace
} // namespace qv::installer
