#include "libs/qvlibs/gp/storage/FileContainerStorage.h"
#include "platform/Bundle.h"
#include "platform/PreferenceDomain.h"
#include "standins/catalogue/Catalogue.h"
#include "standins/catalogue/PackageRecipe.h"
#include "standins/packages/OutputFile.h"
#include "tests/support/Files.h"
#include "tests/support/PropertyListFiles.h"
#include "tests/support/Wait.h"
#include "tests/support/tools/RootWithTools.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

// What the installer's own tests do not reach: the tools' refusals, and the forms that only scripts use.
namespace standins::tools {
namespace {

using namespace testing;
using namespace qv::platform;
using qv::test::readFile;

class ToolsTest : public Test
{
protected:
    /// Runs shell text in the root, keeps both streams in `output` and says whether it succeeded.
    bool run(std::string const& command)
    {
        // The braces make the redirection cover a whole chain of commands, not just its last one.
        // Changing folder comes first, so that relative names and the output file itself lie in
        // the root.
        auto const status = std::system(("cd \"$PORTAVO_ROOT\" && { " + command + "; } >output 2>&1").c_str());
        output = readFile(root / "output");
        return status == 0;
    }

    // Returns a new package each time, so a test can alter its files, manifest or script without
    // affecting another.
    packages::Package contentPackage() { return packageOf(catalogue.productNamed("Ondrel Drums"), {1, 0, 0}); }

    qv::test::RootWithTools root;
    catalogue::Catalogue catalogue{root / "cache"};
    std::string output;
};

TEST_F(ToolsTest, DefaultsKeepsTypedValuesInTheAllUsersDomain)
{
    // The quotes belong to the text because the domain's name contains a space, and the blanks at
    // both ends let it be joined directly between command words.
    std::string const path = R"( "$PORTAVO_ROOT/Library/Preferences/com.velmora.A b" )";
    PreferenceDomain const domain("com.velmora.A b", PreferenceScope::AllUsers);

    // A value that starts with a dash must not be taken for an option, and the same "-5" has to
    // stay text in one key and become a number in the other.
    ASSERT_TRUE(run("defaults write" + path + "text -string -5 && defaults write" + path + "number -integer -5"));
    EXPECT_EQ(domain.values(), (PropertyMap{{"text", "-5"}, {"number", std::int64_t{-5}}}));
    EXPECT_TRUE(run("defaults read" + path + "number"));
    EXPECT_EQ(output, "-5\n");
    EXPECT_FALSE(run("defaults read" + path + "missing"));
    // The whole argument has to be a number; reading the 5 and dropping the x would store a value
    // that nobody gave.
    EXPECT_FALSE(run("defaults write" + path + "number -integer 5x"));
    EXPECT_FALSE(run(R"(defaults write "$PORTAVO_ROOT/elsewhere" key -integer 1)"));
    // Without a key, the command deletes the whole domain and not a single value.
    EXPECT_TRUE(run("defaults delete" + path));
    EXPECT_FALSE(domain.exists());
}

TEST_F(ToolsTest, DefaultsLeavesADomainThatItCannotReadAsItWas)
{
    PreferenceDomain const domain("com.velmora.A b", PreferenceScope::AllUsers);
    // One file is in the binary format, the other holds 10'001 containers. The tool can read
    // neither, so it cannot know which values a rewrite would lose.
    for (auto const& contents : {qv::test::binaryPropertyList(), qv::test::propertyListOfContainers(10'001)}) {
        qv::test::writeFile(domain.file(), contents);
        EXPECT_FALSE(run(R"(defaults write "$PORTAVO_ROOT/Library/Preferences/com.velmora.A b" key -string x)"));
        EXPECT_THAT(output, HasSubstr("could not change the domain"));
        // The file must be the same byte for byte, so the refusal has to come before anything is
        // written.
        EXPECT_EQ(readFile(domain.file()), contents);
    }
}

TEST_F(ToolsTest, InstallerRegistersNothingFromADamagedOrEscapingPackage)
{
    auto const damaged = root / "damaged.pkg";
    writePackage(contentPackage(), damaged);
    auto bytes = readFile(damaged);
    // Flips one bit in the middle of a package that was written correctly. Its length stays right,
    // so only a check of the contents can notice.
    bytes[bytes.size() / 2] ^= 1;
    packages::writeFile(damaged, bytes);

    auto escapingFile = contentPackage();
    // This package is intact but climbs out of its folder through a file's path; the next one does
    // so through the folder name in its manifest.
    escapingFile.files.push_back({packages::Component::Library, "../../../evil", "x"});
    writePackage(escapingFile, root / "file.pkg");

    auto escapingFolder = contentPackage();
    escapingFolder.manifest.folderName = "../../evil";
    writePackage(escapingFolder, root / "folder.pkg");

    for (std::string const name : {"damaged.pkg", "file.pkg", "folder.pkg"}) {
        EXPECT_FALSE(run("installer -target / -pkg " + name)) << name;
        EXPECT_THAT(output, AnyOf(HasSubstr("The install failed"), HasSubstr("path specified was invalid")));
    }
    EXPECT_FALSE(exists(root / "evil"));
    // All three packages carry the same product, so this one check shows that none of them was
    // registered before it was refused.
    EXPECT_FALSE(PreferenceDomain("com.velmora.Ondrel Drums", PreferenceScope::AllUsers).exists());
}

TEST_F(ToolsTest, AnInstalledLibraryHoldsAContainerFileThatNamesIt)
{
    writePackage(contentPackage(), root / "library.pkg");
    ASSERT_TRUE(run("installer -target / -pkg library.pkg")) << output;

    QV::GP::FileContainerStorage container;
    std::vector<std::uint8_t> information;
    // Opens the file with the storage library itself, so a file that merely has the right name
    // would not pass.
    ASSERT_TRUE(container.open(QV::GP::FileName(root / "Users/Shared/Ondrel Drums Library/Ondrel Drums.qvcnt"),
                               QV::GP::eAccessRead));
    ASSERT_TRUE(container.getReservedData(information));
    EXPECT_THAT(std::string(information.begin(), information.end()), HasSubstr("<Name>Ondrel Drums</Name>"));
    EXPECT_EQ(container.getProductVersion(), "1.0.0");
}

TEST_F(ToolsTest, InstallerRecordsWhichPackageItRead)
{
    writePackage(contentPackage(), root / "library.pkg");
    struct stat status = {};
    // Read before the name is removed, since the device and inode are all that can identify the
    // file afterwards.
    ASSERT_EQ(::stat((root / "library.pkg").c_str(), &status), 0);
    // Handed over by a descriptor, with no name left that leads to it.
    ASSERT_TRUE(run("exec 3<library.pkg && rm library.pkg && installer -target / -pkg /dev/fd/3")) << output;

    auto const record = nlohmann::json::parse(readFile(root / "var/log/installer.json"));
    // The recorded path is the descriptor's, which does not tell which file it was; the device and
    // inode do. Comparing the whole object also rules out further keys.
    EXPECT_EQ(record, (nlohmann::json{{"package", "/dev/fd/3"},
                                      {"device", status.st_dev},
                                      {"inode", status.st_ino},
                                      {"product", "Ondrel Drums"},
                                      {"version", "1.0.0"}}));
    EXPECT_TRUE(PreferenceDomain("com.velmora.Ondrel Drums", PreferenceScope::AllUsers).exists());
}

TEST_F(ToolsTest, APostInstallScriptIsToldOfThePackageThatWasRead)
{
    // The script counts the bytes behind its first argument and writes the number below its third.
    // It therefore needs a path that can still be opened when the package has lost its name.
    auto package = contentPackage();
    package.postInstallScript = R"(wc -c <"$1" >"$3/read by the script")";
    writePackage(package, root / "library.pkg");
    auto const size = boost::filesystem::file_size(root / "library.pkg");

    ASSERT_TRUE(run("exec 3<library.pkg && rm library.pkg && installer -target / -pkg /dev/fd/3")) << output;

    // wc may put blanks before the number, which std::stoull skips.
    EXPECT_EQ(std::stoull(readFile(root / "read by the script")), size);
}

TEST_F(ToolsTest, HdiutilDetachesOnlyWhatItAttached)
{
    // Made by hand, this folder looks like a mounted volume, but no attach command created it.
    auto const medium = qv::test::writeFile(root / "Volumes/Medium/file", "x");

    EXPECT_FALSE(run("hdiutil detach /Volumes/Medium"));
    EXPECT_FALSE(run("hdiutil attach Volumes/Medium/file"));
    EXPECT_TRUE(exists(medium));
    // Also lists hidden entries, so the refused attach must have left no mount folder or note of
    // its own.
    EXPECT_TRUE(run("ls -A Volumes"));
    EXPECT_EQ(output, "Medium\n");
}

TEST_F(ToolsTest, OpenRecordsTheCallAndStartsTheApplication)
{
    packages::OutputFile program(root / "Up dater.app/Contents/MacOS/Up dater", true);
    // Writes to a draft and then renames it, so "started" appears only with its text complete and
    // the waiting test cannot read half of it. The second argument is "a b", which shows that the
    // space did not split it.
    program.write("#!/bin/sh\necho \"$2\" >\"$PORTAVO_ROOT/draft\" && cd \"$PORTAVO_ROOT\" && mv draft started\n");
    // The script has to be complete on disk before it is started below.
    program.finish();

    ASSERT_TRUE(run("open 'Up dater.app' --args 12 'a b'")) << output;

    // Each call is one line with a JSON array, so an argument that contains a space can still be
    // told from two arguments.
    EXPECT_EQ(readFile(root / "var/log/open.log"), "[\"Up dater.app\",\"--args\",\"12\",\"a b\"]\n");
    // The application may still be running when the command returns, so its file has to be waited
    // for.
    ASSERT_TRUE(qv::test::waitUntil([&] { return exists(root / "started"); }));
    EXPECT_EQ(readFile(root / "started"), "a b\n");
}

TEST_F(ToolsTest, TheCatalogueProgramListsProductsAndPutsThemOnDisk)
{
    std::string const program = "'" PROGRAM_STANDIN_CATALOGUE_TOOL "' ";

    ASSERT_TRUE(run(program + "list --products 5"));
    // The program's list holds the catalogue's own products and the five generated ones.
    EXPECT_EQ(nlohmann::json::parse(output).size(), catalogue.products().size() + 5);

    ASSERT_TRUE(run(program + "install --products 5 --generated --version 0.9.0 Lumbra")) << output;
    // The five generated products and Lumbra, the one that was named, make six.
    EXPECT_EQ(nlohmann::json::parse(output).size(), 6);
    auto const information = bundleInformation(root / "Applications/Velmora/Lumbra/Lumbra.app").value();
    EXPECT_EQ(findProperty<std::string>(information, "CFBundleShortVersionString"), "0.9.0");
    // This product was not named in the command, so it must have come with the generated ones. It
    // is content without an application, so its version is found in the preferences and not in a
    // bundle.
    EXPECT_EQ(
        PreferenceDomain("com.velmora.Cindrel Piano", PreferenceScope::AllUsers).get<std::string>("ContentVersion"),
        "0.9.0");

    EXPECT_FALSE(run(program + "install Unheard"));
}

TEST_F(ToolsTest, TheCatalogueProgramWritesAMediumWhosePackagesInstall)
{
    std::string const program = "'" PROGRAM_STANDIN_CATALOGUE_TOOL "' medium ";

    // No product is named here, and the medium then holds the members of the bundle that is looked
    // up below.
    ASSERT_TRUE(run(program + "--oldest")) << output;
    auto const bundle = nlohmann::json::parse(output);
    EXPECT_EQ(bundle["products"].size(), catalogue.productNamed("Ulvarra Studio").members.size());
    EXPECT_EQ(bundle["products"][0]["version"], "6.1.0");
    EXPECT_TRUE(exists(root / "Volumes/Velmora Drive/medium.pmd"));
    // The medium from the first run is still in its place, so the same command has to fail this
    // time.
    EXPECT_FALSE(run(program)) << "a mounted medium is never overwritten";

    auto const stick = (root / "stick").string();
    ASSERT_TRUE(run(program + "--version 0.9.0 --location '" + stick + "' Pellion")) << output;
    // The file is given relative to the medium, so the location is put before it in the next
    // command.
    auto const file = nlohmann::json::parse(output)["products"][0]["file"].get<std::string>();
    // Installs from the medium with the separate installer tool, which shows that its package is
    // complete without the catalogue or its cache.
    ASSERT_TRUE(run("installer -pkg '" + stick + "/" + file + "' -target /")) << output;
    auto const information = bundleInformation(root / "Applications/Velmora/Pellion/Pellion.app").value();
    EXPECT_EQ(findProperty<std::string>(information, "CFBundleShortVersionString"), "0.9.0");
}

} // namespace
} // namespace standins::tools
