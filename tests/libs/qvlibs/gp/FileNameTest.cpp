/*
 * Checks how a FileName splits, changes and converts a path text. Most cases work on the text
 * alone, in the form with colons between folders and a final colon for a folder, and compare
 * getFull or getPosixPath with the expected spelling. The cases on existing folders and on links
 * need real files, so they make them under a TemporaryRoot. URI2 takes a FileName as its input and
 * is checked here for the same rules on validity.
 */
#include "libs/qvlibs/gp/files/FileName.h"

#include "libs/qvlibs/gp/files/URI2.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

namespace QV::GP {
namespace {

using namespace std::string_literals;
using qv::test::TemporaryRoot;

TEST(FileName, SplitsATextIntoItsParts)
{
    // The extension begins at the last dot before the sub path, so the dot in "Kit 2.0" stays in
    // the name. The POSIX form leaves out both the volume and the sub path.
    FileName const item("System:No such:1.5:Kit 2.0.QvCnt<.PAResources|a.png");
    EXPECT_EQ(item.getVolume(), "System:");
    EXPECT_EQ(item.getPath(FileName::eWithoutVolume), "No such:1.5:");
    EXPECT_EQ(item.getName(FileName::eWithoutExtension), "Kit 2.0");
    EXPECT_EQ(item.getExtension(), ".QvCnt");
    EXPECT_EQ(item.getSubPath(), "<.PAResources|a.png");
    EXPECT_EQ(item.lastDirPart(), "1.5");
    EXPECT_EQ(item.getKind(), FileName::eKindFile);
    EXPECT_EQ(item.getFull(), "System:No such:1.5:Kit 2.0.QvCnt<.PAResources|a.png");
    EXPECT_EQ(item.getPosixPath(), "/No such/1.5/Kit 2.0.QvCnt");

    // A '<' does not always begin a sub path. It is plain text when no extension stands before it,
    // when a colon follows it, or when the name was made from a filesystem path.
    EXPECT_FALSE(FileName("System:a<b.txt").hasSubPath());
    EXPECT_FALSE(FileName("System:a.qvcnt<b:c").hasSubPath());
    EXPECT_FALSE(FileName(boost::filesystem::path("/a.qvcnt<b")).hasSubPath());
}

TEST(FileName, UnderstandsTheFormsThatPreferencesHold)
{
    // Doubled separators, a leading "/:" and the slash forms all come down to one spelling, so
    // names from different sources compare equal.
    for (auto const* text : {"System:No:Such:", "System:No::Such::", "/:System:No:Such:", "/No/Such:", "/No/Such/:",
                             "/No/Such::", "/No/Such/"}) {
        SCOPED_TRACE(text);
        FileName const full(text);
        EXPECT_EQ(full.getFull(), "System:No:Such:");
        EXPECT_TRUE(full.isFolder());
        EXPECT_EQ(full.getPosixPath(), "/No/Such");

        // setPath on an empty name must normalise just as the constructor does.
        FileName path;
        path.setPath(text);
        EXPECT_EQ(path.getFull(), "System:No:Such:");
    }
    EXPECT_EQ(FileName("/:").getPosixPath(), "/");
}

TEST(FileName, AnExistingFolderIsAFolderWithoutTheFinalSeparator)
{
    TemporaryRoot const root;
    qv::test::writeFile(root / "Kit.app/file", "");
    // The text has no final colon, so only a look at the disk can tell that "Kit.app" is a folder
    // and not a file with an extension.
    auto const text = FileName::POSIX2HFSPath((root / "Kit.app").string());

    EXPECT_EQ(FileName(text).getFull(), text + ":");
    EXPECT_TRUE(FileName(text).isFolder());
    EXPECT_TRUE(FileName(text + ":file").isFile());
}

TEST(FileName, SettersChangeOnlyTheirOwnPart)
{
    FileName file("System:a:b.qvcnt<item");
    // The flag keeps ".qvcnt" and makes "1.5" part of the name. The sub path "<item" is dropped,
    // since it belonged to the old name.
    file.setName("X 1.5", FileName::eWithoutExtension);
    EXPECT_EQ(file.getFull(), "System:a:X 1.5.qvcnt");
    // A path needs no final colon here: "conf" becomes the last folder, not a file name.
    file.setPath("System:Mosswick.app:Contents:conf");
    file.setExtension("xml");
    EXPECT_EQ(file.getFull(), "System:Mosswick.app:Contents:conf:X 1.5.xml");
    // Without the flag the extension goes too. The slash becomes a colon in the POSIX form, so the
    // whole text stays one component and its leading ".." cannot climb.
    file.setName("..:up/down");
    EXPECT_EQ(file.getPosixPath(), "/Mosswick.app/Contents/conf/..:up:down");
}

TEST(FileName, ClimbsToTheVolumeAndNoFurther)
{
    std::vector<std::string> parents;
    // The name is both source and result, so each round starts from the last parent. The loop ends
    // when "Disc:" has no parent to give.
    for (FileName name("Disc:a:b:c.txt"); name.getParent(name);) {
        parents.push_back(name.getFull());
    }
    EXPECT_EQ(parents, (std::vector{"Disc:a:b:"s, "Disc:a:"s, "Disc:"s}));
}

TEST(FileName, GivesItsFolderLevelsInOrder)
{
    FileName const file("Disc:a::b c:d.txt");
    std::vector<std::string> levels;
    // The empty level between the two colons is skipped, and "d.txt" is no level because no colon
    // ends it.
    for (auto level = file.firstDirPart(); level != std::default_sentinel; ++level) {
        levels.emplace_back(*level);
    }
    EXPECT_EQ(levels, (std::vector{"a"s, "b c"s}));
    EXPECT_EQ(FileName("Disc:").lastDirPart(), "");
}

TEST(URI2, EncodesThePathOfAValidNameOnly)
{
    // A slash inside a name turns into a colon, written as %3A, so that it cannot split the path.
    // The letter outside ASCII gives one escape for each of its two UTF-8 bytes.
    EXPECT_EQ(URI2(FileName("System:No such:\u00E4#1/2%.app")).toString(), "file:///No%20such/%C3%A4%231%3A2%25.app");
    EXPECT_TRUE(URI2(FileName("System:a:..:b")).isNull());
}

TEST(FileName, ANameThatCouldLeaveItsFolderHasNoPath)
{
    // The s suffix keeps the embedded null and what follows it; a plain literal would end there
    // and test "System:a" instead.
    for (auto const& text : {"System:a:..:b"s, "System:a:.."s, "System:.:"s, "System:a\0b"s, ":a:b"s, "name"s, ""s}) {
        EXPECT_FALSE(FileName(text).isValid()) << text;
        EXPECT_EQ(FileName(text).getSystemPath(true, true), "") << text;
    }
    EXPECT_TRUE(FileName("").empty());
}

TEST(FileName, ATypeSuppliesOnlyAMissingExtension)
{
    for (auto const& [name, written] : {std::pair{"info", "info.xml"}, {"Kit.meta", "Kit.meta"}}) {
        FileName file("System:No such:"s + name);
        file.setType(FileTypeManager::getStdType(eFileTypeXML));
        // The type is kept beside the text: getName still gives "info", and only asWritten adds
        // ".xml".
        EXPECT_EQ(file.getName(FileName::eWithExtension), name);
        EXPECT_EQ(file.asWritten().getName(FileName::eWithExtension), written);
    }
}

TEST(FileName, ResolvesLinksOnlyOnRequest)
{
    TemporaryRoot const root;
    create_directory(root / "real");
    create_directory_symlink(root / "real", root / "link");
    FileName const file(root / "link/new.db");

    EXPECT_EQ(file.getPosixPath(), (root / "link/new.db").string());
    // The file does not exist, so canonical is applied to its folder alone. Resolving the link
    // must work for a file that is yet to be created.
    EXPECT_EQ(file.getFilesystemPath(), canonical(root / "real") / "new.db");
}

} // namespace
} // namespace QV::GP
