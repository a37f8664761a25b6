#include "platform/files/Folder.h"

#include "platform/SystemLog.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qv::platform {
namespace {

namespace fs = boost::filesystem;
using testing::HasSubstr;

constexpr uid_t anotherUser = 65534;

/// The folder that an open descriptor stands for, as device and inode.
std::pair<dev_t, ino_t> identityOf(int descriptor)
{
    struct stat status = {};
    EXPECT_EQ(::fstat(descriptor, &status), 0);
    return {status.st_dev, status.st_ino};
}

std::pair<dev_t, ino_t> identityOf(fs::path const& folder)
{
    struct stat status = {};
    EXPECT_EQ(::lstat(folder.c_str(), &status), 0) << folder;
    return {status.st_dev, status.st_ino};
}

struct FolderOpen : testing::Test
{
    FolderOpen()
    {
        fs::create_directories(root / "volume/content/library");
        fs::create_directories(root / "shared");
        fs::create_directory_symlink(root / "volume/content", root / "shared/absolute");
        fs::create_directory_symlink("../volume/content", root / "shared/relative");
        fs::create_directory_symlink("absolute", root / "shared/chained");
    }

    test::TemporaryRoot root;
};

TEST_F(FolderOpen, FollowsOurOwnLinksAsTheKernelDoes)
{
    struct Case
    {
        char const* path;
        char const* reaches;
    };
    for (auto const& [path, reaches] : {
             Case{"shared/absolute", "volume/content"},
             {"shared/relative/library", "volume/content/library"},
             {"shared/chained/library/", "volume/content/library"},
             {"shared/./absolute//library/..", "volume/content"},
             // ".." after a link leads to the parent of where the link led, not back to where it lies.
             {"shared/absolute/..", "volume"},
             {"shared/relative/../content/library", "volume/content/library"},
         }) {
        SCOPED_TRACE(path);
        auto const folder = Folder::open(root / path);
        ASSERT_TRUE(folder) << std::strerror(errno);
        EXPECT_EQ(identityOf(folder->descriptor()), identityOf(root / reaches));
    }

    auto const before = fs::current_path();
    fs::current_path(root / "shared");
    auto const relative = Folder::open("relative/library");
    fs::current_path(before);
    ASSERT_TRUE(relative) << std::strerror(errno);
    EXPECT_EQ(identityOf(relative->descriptor()), identityOf(root / "volume/content/library"));
}

TEST_F(FolderOpen, FailsAsTheKernelDoesForWhatIsNoFolder)
{
    test::writeFile(root / "volume/file", "");
    fs::create_symlink(root / "volume/file", root / "shared/to-file");
    fs::create_symlink(root / "volume/missing", root / "shared/dangling");
    struct Case
    {
        char const* path;
        int error;
    };
    for (auto const& [path, error] : {
             Case{"volume/file", ENOTDIR},
             {"volume/file/below", ENOTDIR},
             {"shared/to-file", ENOTDIR},
             {"shared/dangling", ENOENT},
             {"shared/dangling/below", ENOENT},
             {"", ENOENT},
         }) {
        SCOPED_TRACE(path);
        errno = 0;
        EXPECT_FALSE(Folder::open(*path == '\0' ? fs::path() : root / path));
        EXPECT_EQ(errno, error) << std::strerror(errno);
    }
}

TEST_F(FolderOpen, EndsALoopAndAChainOfMoreLinksThanTheKernelPasses)
{
    fs::create_directory_symlink("loop-b", root / "shared/loop-a");
    fs::create_directory_symlink("loop-a", root / "shared/loop-b");
    errno = 0;
    EXPECT_FALSE(Folder::open(root / "shared/loop-a/library"));
    EXPECT_EQ(errno, ELOOP);

    // Link n leads to link n - 1, and link 0 to the folder: 40 links are passed, 41 are not.
    constexpr int kernelsBound = 40;
    fs::create_directory_symlink(root / "volume/content", root / "shared/link-0");
    for (int link = 1; link <= kernelsBound; ++link) {
        fs::create_directory_symlink("link-" + std::to_string(link - 1),
                                     root / "shared" / ("link-" + std::to_string(link)));
    }
    auto const longest = Folder::open(root / "shared/link-39");
    ASSERT_TRUE(longest) << std::strerror(errno);
    EXPECT_EQ(identityOf(longest->descriptor()), identityOf(root / "volume/content"));
    errno = 0;
    EXPECT_FALSE(Folder::open(root / "shared/link-40"));
    EXPECT_EQ(errno, ELOOP);
}

TEST_F(FolderOpen, RefusesALinkOfAnotherUserWhereverItLies)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    fs::create_directory_symlink(root / "volume/content", root / "shared/planted");
    fs::create_directory_symlink("planted", root / "shared/ours-to-planted");
    ASSERT_EQ(::lchown((root / "shared/planted").c_str(), anotherUser, anotherUser), 0);

    for (auto const* path : {"shared/planted", "shared/planted/library", "shared/ours-to-planted/library"}) {
        SCOPED_TRACE(path);
        errno = 0;
        EXPECT_FALSE(Folder::open(root / path));
        EXPECT_EQ(errno, EACCES) << std::strerror(errno);
        EXPECT_FALSE(Folder::make(root / path / "new"));
    }
    EXPECT_FALSE(exists(root / "volume/content/new"));
    EXPECT_FALSE(exists(root / "volume/content/library/new"));
    EXPECT_THAT(test::readFile(systemLogFile()), HasSubstr("<Error>: " + (root / "shared/planted").string()
                                                           + " is a link of another user: not followed"));

    // The same link, once it is ours again.
    ASSERT_EQ(::lchown((root / "shared/planted").c_str(), ::geteuid(), ::getegid()), 0);
    auto const made = Folder::make(root / "shared/planted/library/new");
    ASSERT_TRUE(made) << std::strerror(errno);
    EXPECT_EQ(identityOf(made->descriptor()), identityOf(root / "volume/content/library/new"));
}

} // namespace
} // namespace qv::platform
