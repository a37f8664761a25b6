/*
 * Two special ways to install are covered here. With patchPostInstallScripts, the hardware agent
 * becomes a login item and the package's script no longer starts it. With
 * contentFromInstallMedium, library parts found beside the package are extracted into the content
 * folder, which is then registered in the preferences. Both fixtures extend InstallingTest with a
 * prepared configuration, and many tests add hostile names, paths or payloads to show that nothing
 * runs or is written elsewhere.
 */
#include "platform/LoginItems.h"
#include "platform/Root.h"
#include "tests/installer/InstallingTest.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <tuple>

namespace qv::installer {
namespace {

using namespace testing;
using platform::PropertyMap;
using standins::catalogue::Packaging;
using standins::catalogue::ProductKind;
using standins::packages::Component;
using test::readFile;
using test::writeFile;

class PostInstallPatch : public InstallingTest
{
protected:
    Configuration patching(Product const& product)
    {
        auto configuration = configurationFor(catalogue.add(product));
        configuration.patchPostInstallScripts = true;
        return configuration;
    }

    void TearDown() override
    {
        // Patched copies of packages are temporary and must be gone even after a failure. The base
        // class then makes its own checks, which this override would otherwise hide.
        EXPECT_THAT(namesIn(root / "tmp"), Not(Contains(StartsWith("qv.installer.patched."))));
        InstallingTest::TearDown();
    }

    Path agent = root / "Library/Application Support/Velmora/Hardware/QVHardwareAgent.app";
    // QVHardwareAgent.started, next to the agent. It appears when the script starts the agent, so
    // its absence shows that the patch took effect.
    Path traceOfScript = Path(agent).replace_extension(".started");
};

TEST_F(PostInstallPatch, InstallsTheAgentAsALoginItemWithoutStartingIt)
{
    boost::filesystem::current_path(root.path());
    auto const configuration = patching(
        {.name = R"n(A "$(touch ran)" `touch ran`)n", .packaging = Packaging::Zip, .installsHardwareAgent = true});

    EXPECT_TRUE(install(configuration).succeeded);

    EXPECT_THAT(platform::loginItems(), ElementsAre(platform::LoginItem{agent, true}));
    EXPECT_FALSE(exists(traceOfScript));
    EXPECT_FALSE(exists(root / "ran"));
}

TEST_F(PostInstallPatch, RunsNothingThatAFolderInsideThePackageSpellsOut)
{
    auto const configuration = patching({.name = "Tool", .installsHardwareAgent = true});
    // Serves the relative paths of the two commands as well as the "ran" that a substitution would
    // create.
    boost::filesystem::current_path(root.path());
    ASSERT_EQ(std::system("pkgutil --expand downloads/*.pkg expanded"), 0);
    // Adds a second script, in a folder whose name is a command, before the package is put
    // together again.
    writeFile(root / "expanded/Scripts/$(touch ran)/PostInstall", "QVHardwareAgent");
    ASSERT_EQ(std::system("pkgutil --flatten expanded downloads/*.pkg"), 0);
    writeFile(downloads / "Extra (hidden).pkg", "never expanded");

    EXPECT_TRUE(install(configuration).succeeded);

    EXPECT_FALSE(exists(traceOfScript));
    EXPECT_FALSE(exists(root / "ran"));
}

TEST_F(PostInstallPatch, GivesUpWhenAPackageOfTheFolderHasNoSuchScript)
{
    // Called only to put a package without such a script into downloads.
    std::ignore = patching({.name = "Plain"});
    create_directories(agent);

    EXPECT_TRUE(install(patching({.name = "Tool", .installsHardwareAgent = true})).succeeded);

    // The patch is given up but the installation goes on with the package as it was, so its script
    // does start the agent.
    EXPECT_TRUE(exists(traceOfScript));
    EXPECT_THAT(platform::loginItems(), IsEmpty()) << "the agent was there before";
}

TEST_F(PostInstallPatch, FailsForAFileThatIsNoPackage)
{
    auto const configuration = patching({.name = "Tool"});
    writeFile(configuration.installerPath, "garbage");

    // The same garbage gives 15 without the patch, so 14 shows that the patch already fails on it.
    EXPECT_THAT([&] { install(configuration); }, failsWith(14));
}

class CopyFix : public InstallingTest
{
protected:
    CopyFix()
    {
        configuration.contentFromInstallMedium = true;
        // Differs from the product's name, so the tests can tell which of the two is used, and
        // holds characters that a shell would expand.
        configuration.registryKey = "Strings $(key)";
        configuration.poweredBy = "Pellion";
        // The "old" folder has to give way to the one that is really used.
        configuration.productSpecificValues = {{"ContentVersion", "2.0.1"}, {"Voices", -5}, {"ContentDir", "old"}};
    }

    void addPart(Path const& name, std::string const& file)
    {
        // The package's own files are replaced by a single one whose content is its name. The name
        // may contain "..", which one test uses to leave the folder.
        auto package = packageOf(product, {2, 0, 1});
        package.files = {{Component::Library, "Samples/" + file, file}};
        writePackage(package, downloads / name);
    }

    Product product = catalogue.add({.name = "Strings", .kind = ProductKind::Content});
    Configuration configuration = configurationFor(writeFile(downloads / "Strings.pkg", "never read"), "Strings");
};

TEST_F(CopyFix, ExtractsEveryLibraryPartAndRegistersTheLibrary)
{
    addPart("Strings Library Part 1.pkg", "one");
    // Parts are also looked for in subfolders. This name has quotes and a substitution, and its
    // file is not plain ASCII.
    addPart("more/$(exit 1) \"Library Part\" 2.pkg", "twö");
    auto const folder = content / "Strings Library";

    EXPECT_TRUE(install(configuration).succeeded);

    EXPECT_EQ(readFile(folder / "Samples/one"), "one");
    EXPECT_EQ(readFile(folder / "Samples/twö"), "twö");
    // The whole map is compared, so nothing else may be registered. ContentDir is the actual
    // folder as an HFS path, and the number is stored with 64 bits.
    EXPECT_EQ(preferences("Strings $(key)"),
              (PropertyMap{{"ContentVersion", "2.0.1"},
                           {"Voices", std::int64_t{-5}},
                           {"ContentDir", filesystem::posix_to_hfs_path(folder.string())}}));
    // The host's own domain gets one entry, the registry key with "lib_" in front.
    EXPECT_EQ(preferences("Pellion Content"), (PropertyMap{{"lib_Strings $(key)", "Strings $(key)"}}));
}

TEST_F(CopyFix, RegistersALibraryWithoutPartsAndTellsOnlyItsOwnHost)
{
    configuration.poweredBy = "Tambrel";

    EXPECT_TRUE(install(configuration).succeeded);

    // Without any part the folder is still made. For this host its name has no "Library" added.
    EXPECT_TRUE(is_directory(content / "Strings"));
    EXPECT_THAT(preferences("Tambrel Content"), ElementsAre(Key("lib_Strings $(key)")));
    EXPECT_THAT(preferences("Pellion Content"), IsEmpty());
}

TEST_F(CopyFix, TellsEachPreferenceOnALineOfItsOwn)
{
    // What the product's information holds reaches the output that is read line by line for the installer's errors.
    configuration.productSpecificValues = {
        {"ContentVersion", "2.0.1\ninstaller: Error - Installation folder not found!"}, {"Voices\x1b[2K", 5}};
    testing::internal::CaptureStdout();
    // Kept until the capture has ended, since a failure reported before that would land in the
    // captured text.
    auto const succeeded = install(configuration).succeeded;
    auto const output = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(succeeded);
    // The raw string holds a backslash and an n, not a line break. A real one would start a new
    // line with an error of the installer, which would be taken for a failed installation.
    EXPECT_THAT(output, HasSubstr(R"(value=2.0.1\ninstaller: Error - Installation folder not found! to domain)"));
    EXPECT_THAT(output, HasSubstr(R"(key=Voices\x1b[2K value=5)"));
    EXPECT_THAT(output, Not(HasSubstr("\ninstaller:")));
    EXPECT_THAT(output, Not(HasSubstr("\x1b")));
}

TEST_F(CopyFix, RegistersNothingWhenAPartIsNoPackage)
{
    writeFile(downloads / "Library Part 1.pkg", "garbage");

    // Unlike a missing location, a bad part is reported in the result and not by an exception.
    EXPECT_FALSE(install(configuration).succeeded);
    EXPECT_THAT(preferences(configuration.registryKey), IsEmpty());
}

TEST_F(CopyFix, StaysInsideTheContentLocation)
{
    addPart("Library Part 1.pkg", "one");
    // Joined to the content location, this would name a folder beside it, directly in the root.
    configuration.productName = "../Outside Library";

    EXPECT_FALSE(install(configuration).succeeded);
    EXPECT_FALSE(exists(root / "Outside Library"));
}

TEST_F(CopyFix, NeedsAContentLocation)
{
    addPart("Library Part 1.pkg", "one");
    // A good part is there, so the missing location is the only reason to fail.
    configuration.contentLocation.clear();

    EXPECT_THAT([&] { install(configuration); }, failsWith(6));
    EXPECT_THAT(preferences(configuration.registryKey), IsEmpty());
}

TEST_F(CopyFix, FailsForAPayloadThatLeavesItsFolder)
{
    // Lies below Samples, so from "Strings Library/Samples" the two steps up end in the content
    // location itself, where the test looks for "evil".
    addPart("Library Part 1.pkg", "../../evil");

    EXPECT_FALSE(install(configuration).succeeded);
    EXPECT_FALSE(exists(content / "evil"));
    EXPECT_THAT(preferences(configuration.registryKey), IsEmpty());
}

TEST_F(CopyFix, InstallsOnlyThePlainFilesAndFoldersOfAHostilePart)
{
    // Supplies a valid package, whose payload is then replaced by the hostile tree.
    addPart("Strings Library Part 1.pkg", "one");
    auto const tree = root / "hostile/Library";
    writeFile(tree / "Samples/good", "good");
    writeFile(root / "outside/secret", "secret");
    create_symlink(root / "outside/secret", tree / "Samples/link");
    writeFile(tree / "Samples/run", "run");
    // The set-user bit, and write access for everyone.
    permissions(tree / "Samples/run", static_cast<boost::filesystem::perms>(04777));
    // Only root may make a device; without one, the link and the set-user file must still stay out.
    std::ignore = ::mknod((tree / "Samples/device").c_str(), S_IFCHR | 0666, ::makedev(1, 3));
    auto const part = (downloads / "Strings Library Part 1.pkg").string();
    auto const expanded = (root / "expanded").string();
    auto const tar = platform::systemPath("/usr/bin/tar").string();
    ASSERT_EQ(std::system(("pkgutil --expand '" + part + "' '" + expanded + "'").c_str()), 0);
    // A package's payload is a compressed cpio archive, hence the odc format. Changing to the
    // parent folder makes the names start with ./Library.
    ASSERT_EQ(std::system(("'" + tar + "' --format=odc -czf '" + expanded + "/Payload' -C '"
                           + tree.parent_path().string() + "' ./Library")
                              .c_str()),
              0);
    // Written back under the same name, so that it is still found as a library part.
    ASSERT_EQ(std::system(("pkgutil --flatten '" + expanded + "' '" + part + "'").c_str()), 0);
    auto const folder = content / "Strings Library";

    EXPECT_TRUE(install(configuration).succeeded);

    // The link and the device are left out and the rest is installed, whereas a path that leaves
    // the folder fails the whole installation.
    EXPECT_THAT(namesIn(folder / "Samples"), UnorderedElementsAre("good", "run"));
    EXPECT_EQ(readFile(folder / "Samples/good"), "good");
    // Of 04777 the set-user bit and the write access for group and others are gone.
    EXPECT_EQ(status(folder / "Samples/run").permissions(), static_cast<boost::filesystem::perms>(0755));
    EXPECT_EQ(readFile(root / "outside/secret"), "secret");
    EXPECT_THAT(preferences("Strings $(key)"), Contains(Key("ContentVersion")));
}

} // namespace
} // namespace qv::installer
