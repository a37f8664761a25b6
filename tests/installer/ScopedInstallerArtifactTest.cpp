#include "installer/artifact/ScopedInstallerArtifact.h"

#include "installer/artifact/UnzipUtility.h"
#include "standins/packages/ArchiveWriter.h"
#include "tests/installer/Matchers.h"
#include "tests/support/Files.h"
#include "tests/support/tools/RootWithTools.h"

namespace qv::installer::util {
namespace {

namespace fs = boost::filesystem;
using namespace testing;
using standins::packages::ArchiveFormat;
using standins::packages::ArchiveWriter;

class ArtifactTest : public Test
{
protected:
    ArtifactTest() { create_directories(work); }

    /// Each file holds `contents`.
    fs::path archiveOf(std::vector<std::string> const& names, std::string const& contents = "contents",
                       ArchiveFormat format = ArchiveFormat::Zip)
    {
        auto const file = root / "Product.zip";
        ArchiveWriter writer(format, file);
        for (auto const& name : names) {
            writer.beginFile(name, contents.size());
            if (!contents.empty()) {
                writer.write(contents);
            }
        }
        writer.finish();
        return file;
    }

    ScopedInstallerArtifact open(fs::path const& file, Container container = Container::ZipArchive)
    {
        return {container, file, work, std::make_shared<CommandExecutorDefault>(),
                [this](ExitState state) { exitStates.push_back(state); }};
    }

    test::RootWithTools root;
    fs::path work = root / "work";
    std::vector<ExitState> exitStates;
};

TEST_F(ArtifactTest, ExtractsIntoAFolderOfItsOwnAndRemovesOnlyThat)
{
    create_directory(work / "Product");
    test::writeFile(work / "Product-1", "");
    {
        auto const zip = archiveOf({"a/Setup.PKG", "a/b/other"}, "");
        auto artifact = open(zip);
        EXPECT_EQ(artifact.process(Type::Unknown), Type::Pkg);
        EXPECT_EQ(artifact.installerPath(), work / "Product-2/a/Setup.PKG");
        EXPECT_EQ(file_size(artifact.installerPath()), 0);
        EXPECT_EQ(last_write_time(artifact.installerPath()), 1583056800);
        EXPECT_EQ(QV::GP::UnzipUtility(zip).countArchivedFiles(), 2);
    }
    EXPECT_THAT(namesIn(work), UnorderedElementsAre("Product", "Product-1"));
    EXPECT_THAT(exitStates, IsEmpty());
}

TEST_F(ArtifactTest, FindsAPackageBeforeABundleOrSaysWhatIsMissing)
{
    EXPECT_EQ(open(archiveOf({"Tool.app/x", "Tool.mpkg/x"})).process(Type::Unknown), Type::Pkg);
    EXPECT_EQ(open(archiveOf({"Tool.app/x", "Tool.mpkg/x"})).process(Type::App), Type::App);
    EXPECT_EQ(open(archiveOf({"Tool.app/x"})).process(Type::Unknown), Type::App);

    auto const nothing = archiveOf({"a/Tool.pkg", "Tool.APP/x", "file.app"});
    EXPECT_THAT([&] { open(nothing).process(Type::Unknown); }, failsWith(2, "Could not find artifact"));
    EXPECT_THAT([&] { open(nothing).process(Type::Pkg); }, failsWith(2, "could not find the executable file"));
    EXPECT_THAT([&] { open(nothing).process(Type::App); }, failsWith(2, "could not find the app bundle file"));
}

TEST_F(ArtifactTest, RefusesEntriesThatLeaveTheFolderOrWhoseNamesAreTooLong)
{
    auto const longName = std::string(130, 'a').append("/").append(129, 'b');
    for (auto const& name : std::vector<std::string>{"../evil", "a/../../evil", "/../evil", longName}) {
        EXPECT_THAT([&] { open(archiveOf({"Tool.pkg", name})).process(Type::Pkg); }, failsWith(10)) << name;
        EXPECT_THAT(namesIn(work), IsEmpty()) << name;
    }
}

TEST_F(ArtifactTest, MakesFoldersForFolderEntriesAndRefusesAnEmptyArchive)
{
    create_directories(root / "tree/Tool.app/empty");
    archiveFolder(ArchiveFormat::Zip, root / "tree", root / "Folders.zip");
    auto artifact = open(root / "Folders.zip");
    EXPECT_EQ(artifact.process(Type::Unknown), Type::App);
    EXPECT_TRUE(is_directory(artifact.installerPath() / "empty"));

    EXPECT_THAT([&] { open(archiveOf({})).process(Type::Unknown); }, failsWith(10));
}

TEST_F(ArtifactTest, NoticesAChangedByteABrokenDirectoryAndAFullDisk)
{
    for (std::string const victim : {"contents", "PK\x01\x02"}) {
        auto const zip = archiveOf({"Tool.pkg", "second"});
        auto bytes = test::readFile(zip);
        bytes[bytes.rfind(victim)] = 'X';
        test::writeFile(zip, bytes);
        EXPECT_THAT([&] { open(zip).process(Type::Pkg); }, failsWith(10, "Error unzipping file."));
    }

    create_symlink("/dev/full", work / "Tool.pkg");
    EXPECT_THAT([&] { extractZipFile(archiveOf({"Tool.pkg"}), work); }, failsWith(10, "Error unzipping file."));
}

TEST_F(ArtifactTest, ReportsAMissingTemporaryFolderAndAnImageThatStaysMounted)
{
    {
        auto artifact = open(archiveOf({"Tool.pkg"}, "contents", ArchiveFormat::Iso9660), Container::IsoImage);
        artifact.process(Type::Pkg);
        remove_all(root / "var/db/hdiutil");
    }
    EXPECT_THAT(exitStates, ElementsAre(ExitState::UnmountFailed));

    remove(work);
    EXPECT_THAT([&] { open(archiveOf({"Tool.pkg"})); }, failsWith(19, Not(IsEmpty())));
}

} // namespace
} // namespace qv::installer::util
