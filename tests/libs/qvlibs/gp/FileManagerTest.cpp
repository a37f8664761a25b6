/*
 * Exercises file operations, standard folders and folder searches on real files under a temporary
 * root made anew for each test. Most checks come in pairs: the call's result, then the state of
 * the disk, so that a refused operation is also seen to have changed nothing. Paths go in as
 * ordinary ones with '/', while the text of a `FileName` separates its levels with ':', and the
 * expected texts are written that way.
 */
#include "libs/qvlibs/gp/files/FileManager.h"

#include "libs/qvlibs/gp/UUID.h"
#include "libs/qvlibs/gp/files/FileSearch.h"
#include "tests/support/Files.h"
#include "tests/support/RootWithTemporaryFolder.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <filesystem>

namespace QV::GP {
namespace {

using namespace std::chrono_literals;
using qv::test::readFile;
using qv::test::RootWithTemporaryFolder;
using qv::test::writeFile;
using testing::ElementsAre;

/// Each item as its depth and its text below the folder.
std::vector<std::string> search(FileName const& folder, eStdFileType type, unsigned options)
{
    // The folder's own text is cut off by length. It ends with ':' for a folder, so an item
    // directly inside comes out as "0 b:" and one a level deeper as "1 b:c:".
    std::vector<std::string> found;
    FileSearch search(FileTypeManager::getStdType(type), folder, options);
    FileName item;
    for (unsigned depth = 0; search.findNext(item, &depth);) {
        found.push_back(std::to_string(depth) + ' ' + item.getFull().substr(folder.getFull().size()));
    }
    return found;
}

TEST(FileManager, CreatesParentsOnlyWhenAsked)
{
    RootWithTemporaryFolder const root;
    FileName bundle(root / "a/");
    bundle.setName("Kit.app");

    // The parent "a" doesn't exist yet, so this must fail without creating it; once the folder is
    // there, the same call succeeds.
    EXPECT_FALSE(FileManager::createDir(bundle, false));
    EXPECT_TRUE(FileManager::createDir(bundle, true));
    EXPECT_TRUE(is_directory(root / "a/Kit.app"));
    EXPECT_TRUE(FileManager::createDir(bundle, false));
    EXPECT_FALSE(FileManager::existsFile(bundle));
}

TEST(FileManager, CopiesAndMovesFiles)
{
    RootWithTemporaryFolder const root;
    FileName const source(writeFile(root / "source", "new"));
    FileName const target(writeFile(root / "target", "old"));

    // With `true` an existing target is kept and the copy fails; with `false` it is overwritten.
    EXPECT_FALSE(FileManager::copyFileTo(source, target, true));
    EXPECT_EQ(readFile(root / "target"), "old");
    EXPECT_TRUE(FileManager::copyFileTo(source, target, false));
    EXPECT_EQ(readFile(root / "target"), "new");

    // The failed move must leave the source where it was, since the next line moves it again.
    EXPECT_FALSE(FileManager::moveFileTo(source, FileName(root / "missing/moved")));
    EXPECT_TRUE(FileManager::moveFileTo(source, FileName(root / "moved")));
    EXPECT_EQ(readFile(root / "moved"), "new");
    EXPECT_FALSE(exists(root / "source"));
}

TEST(FileManager, MovesAFolderToAnotherFileSystemAndBack)
{
    RootWithTemporaryFolder const root;
    UUID unique;
    unique.generateRandom();
    // /dev/shm is normally a file system in memory, and a plain rename can't cross file systems,
    // so the folder has to be copied and then removed. The random name keeps simultaneous runs
    // apart.
    auto const elsewhere = boost::filesystem::path("/dev/shm") / unique.toString();
    writeFile(root / "from/sub/file", "content");
    writeFile(root / "taken/other", "");

    ASSERT_TRUE(FileManager::renameDirTo(FileName(root / "from"), FileName(elsewhere)));
    EXPECT_FALSE(exists(root / "from"));
    // The target holds a file, so the move is refused; the folder must survive whole for the next
    // attempt.
    EXPECT_FALSE(FileManager::renameDirTo(FileName(elsewhere), FileName(root / "taken")));
    EXPECT_TRUE(FileManager::renameDirTo(FileName(elsewhere), FileName(root / "to")));
    EXPECT_EQ(readFile(root / "to/sub/file"), "content");
    // `remove_all` returns how many items it deleted: 0 shows that the move back left nothing
    // behind, and anything left is cleared away all the same.
    EXPECT_EQ(remove_all(elsewhere), 0);
}

TEST(FileManager, NeverFollowsALevelOutOfItsFolder)
{
    RootWithTemporaryFolder const root;
    FileName const file(writeFile(root / "inside/file", ""));
    // Resolved by the system, this would be "escaped" directly under the root, one level above
    // "inside".
    FileName const outside(file.getPath() + "..:escaped");

    EXPECT_FALSE(FileManager::createDir(outside, true));
    EXPECT_FALSE(FileManager::copyFileTo(file, outside, false));
    EXPECT_FALSE(FileManager::moveFileTo(file, outside));
    // The root does exist, so a true result would mean that the ".." had been followed.
    EXPECT_FALSE(FileManager::existsDir(FileName(file.getPath() + "..:")));
    EXPECT_FALSE(exists(root / "escaped"));
}

TEST(FileManager, ReportsSizesAndTimesFinerThanSeconds)
{
    RootWithTemporaryFolder const root;
    auto const path = writeFile(root / "file", std::string(1536, 'x'));
    // The 250 ms beyond the full second would be lost if times were kept in whole seconds.
    std::chrono::system_clock::time_point const time(1'600'000'000'250ms);
    std::filesystem::last_write_time(path.string(), std::chrono::file_clock::from_sys(time));

    FileAttributes attributes;
    ASSERT_TRUE(FileManager::getFileAttributes(FileName(path), attributes));
    // Passes the same `attributes` on purpose: the checks below expect the values of the first
    // call, so a failed call must not overwrite them.
    EXPECT_FALSE(FileManager::getFileAttributes(FileName(root / "missing"), attributes));
    EXPECT_EQ(attributes.modificationTime, time);
    EXPECT_EQ(attributes.sizeInBytes, 1536);
    // 1536 / 1024 is 1.5, so dropping the fraction would give 1.
    EXPECT_EQ(attributes.sizeInKiB, 2);
}

TEST(FileManager, StandardFoldersLieUnderTheRoot)
{
    RootWithTemporaryFolder const root;
    auto const rootText = FileName(root.path()).getFull();
    // Starts with an unrelated path and is reused for each call, so a getter that kept any part of
    // the old text would fail.
    FileName folder("System:stale.txt");

    ASSERT_TRUE(FileManager::getCommonDocumentsDir(folder, false, "QV Resources"));
    EXPECT_EQ(folder.getFull(), rootText + "Users:Shared:QV Resources:");
    ASSERT_TRUE(FileManager::getSharedProgramFiles64Dir(folder, true));
    EXPECT_EQ(folder.getFull(), rootText + "Library:Application Support:Velmora:");
    ASSERT_TRUE(FileManager::getUserApplicationDataDir(folder, true, "Shared"));
    // The part between depends on the user's home folder, so only the start and the end are
    // compared.
    EXPECT_THAT(folder.getFull(), testing::StartsWith(rootText));
    EXPECT_THAT(folder.getFull(), testing::EndsWith(":Library:Application Support:Velmora:Shared:"));
    ASSERT_TRUE(FileManager::getTmpDir(folder));
    EXPECT_TRUE(FileManager::existsDir(folder));
}

TEST(FileSearch, GivesMatchingItemsInTheOrderOfTheirNames)
{
    RootWithTemporaryFolder const root;
    // On disk ':' is an ordinary character, but in a `FileName` it separates levels, so "a:1.xml"
    // is reported as "a/1.xml". The names with a leading dot must not turn up at all, nor what
    // lies below them.
    for (auto const* name : {"z.xml", "b/in.XML", "b/c/deep.txt", "a:1.xml", ".hidden.xml", ".git/x.xml", "d.xml/e"}) {
        writeFile(root / "top" / name, "");
    }
    // Points back to its own parent: the search lists it as a folder but must not enter it, or it
    // would never end.
    create_directory_symlink(root / "top", root / "top/loop");
    FileName const top(root / "top");

    EXPECT_THAT(search(top, eFileTypeUnknown, FileSearch::eRecursive),
                ElementsAre("0 a/1.xml", "0 b:", "1 b:c:", "2 b:c:deep.txt", "1 b:in.XML", "0 d.xml:", "1 d.xml:e",
                            "0 loop:", "0 z.xml"));
    // The type is matched regardless of case and for files only, which leaves out the folder
    // "d.xml". Folders that don't match are still searched, or "b:in.XML" would be missing.
    EXPECT_THAT(search(top, eFileTypeXML, FileSearch::eRecursive), ElementsAre("0 a/1.xml", "1 b:in.XML", "0 z.xml"));
    EXPECT_THAT(search(top, eFileTypeDirectory, FileSearch::eThisFolderOnly),
                ElementsAre("0 b:", "0 d.xml:", "0 loop:"));
    EXPECT_THAT(search(FileName(root / "missing/"), eFileTypeUnknown, FileSearch::eRecursive), ElementsAre());
}

} // namespace
} // namespace QV::GP
