/*
 * Checks that a Folder works on the folder that it opened and on what lies below it, never through
 * a link that leads out. The fixture builds a folder with links to a second one beside it, and the
 * tests walk, write, change modes and remove trees inside. Afterwards they check that the second
 * folder is as it was. The last tests remove trees that are closed by their modes or far deeper
 * than the open descriptors allow.
 */
#include "platform/files/Folder.h"

#include "platform/files/FileDescriptor.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <string>

namespace qv::platform {
namespace {

namespace fs = boost::filesystem;

// A set gives a fixed order, whereas the order in which a folder lists its entries is not defined.
std::set<std::string> namesIn(fs::path const& folder)
{
    std::set<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// lstat describes a link itself and not its target. The mask keeps the permission bits and drops
// the file type.
unsigned modeOf(fs::path const& path)
{
    struct stat status = {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & ALLPERMS;
}

/// A folder to work in, and beside it what a link may point at.
struct FolderTest : testing::Test
{
    // The members are initialised before this body runs, so the folder is already open when it is
    // filled.
    FolderTest()
    {
        fs::create_directories(inside / "a/b");
        test::writeFile(inside / "file", "file");
        test::writeFile(outside / "secret", "secret");
        fs::create_directory_symlink(outside, inside / "link");
        fs::create_directory_symlink(outside, inside / "a/link");
    }

    void expectOutsideUnchanged() const
    {
        EXPECT_EQ(namesIn(outside), std::set<std::string>{"secret"});
        EXPECT_EQ(test::readFile(outside / "secret"), "secret");
    }

    // Lets the initialiser of inside create the folder, which must exist before Folder::open is
    // called on it.
    static fs::path created(fs::path const& folder)
    {
        fs::create_directories(folder);
        return folder;
    }

    // The order of these four matters: each initialiser uses members declared above it.
    test::TemporaryRoot root;
    fs::path inside = created(root / "inside");
    fs::path outside = root / "outside";
    Folder folder = Folder::open(inside).value();
};

TEST_F(FolderTest, WalksBelowItWithoutFollowingALinkOrLeavingIt)
{
    struct Case
    {
        char const* relative;
        int error;
    };
    // Doubled and trailing slashes and "." are accepted. A ".." is refused even in "a/../a", which
    // would stay inside, and a link gives the same error as a file.
    for (auto const& [relative, error] : {
             Case{"a/b", 0},
             Case{"./a//b/", 0},
             Case{"link", ENOTDIR},
             Case{"a/link", ENOTDIR},
             Case{"file", ENOTDIR},
             Case{"a/../a", EINVAL},
             Case{"/a", EINVAL},
             Case{"missing", ENOENT},
         }) {
        SCOPED_TRACE(relative);
        // openBelow sets errno only on failure, so a value from the round before would spoil the
        // comparison with 0.
        errno = 0;
        auto const opened = folder.openBelow(relative);
        EXPECT_EQ(opened.has_value(), error == 0);
        EXPECT_EQ(errno, error);
    }

    EXPECT_TRUE(folder.makeBelow("a/new/deeper"));
    EXPECT_TRUE(fs::is_directory(inside / "a/new/deeper"));
    // The link is in the middle of the path; following it would create "made" in the outside
    // folder.
    EXPECT_FALSE(folder.makeBelow("a/link/made"));
    EXPECT_FALSE(folder.makeBelow("file/made"));
    expectOutsideUnchanged();
}

TEST_F(FolderTest, WritesAFileUnderANewNameThatThenReplacesWhatIsInItsPlace)
{
    test::writeFile(root / "source", "new");
    // The name is taken by a link to the outside file. Writing must replace the link, not write
    // through it.
    fs::create_symlink(outside / "secret", inside / "secret");
    auto const source = FileDescriptor::open(root / "source", O_RDONLY);

    EXPECT_TRUE(folder.writeFile("secret", source, true, 0600));
    EXPECT_FALSE(fs::is_symlink(inside / "secret"));
    EXPECT_EQ(test::readFile(inside / "secret"), "new");
    EXPECT_EQ(modeOf(inside / "secret"), 0600U);

    // The first write left the offset at the end of the source; without this the second would have
    // nothing to copy.
    ASSERT_EQ(::lseek(source.get(), 0, SEEK_SET), 0);
    errno = 0;
    // With false the name must be free, and the file that has it stays as it is.
    EXPECT_FALSE(folder.writeFile("file", source, false, 0644));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(test::readFile(inside / "file"), "file");

    EXPECT_EQ(namesIn(inside), (std::set<std::string>{"a", "file", "link", "secret"})) << "no temporary is left";
    expectOutsideUnchanged();
}

TEST_F(FolderTest, SetsTheModeOfTheFolderThatItOpenedWhateverItsNameNowLeadsTo)
{
    // Opened before the renaming, so it goes on meaning the same folder, now called "moved".
    auto const opened = folder.openBelow("a").value();
    fs::rename(inside / "a", inside / "moved");
    // The old name now leads to the file. Setting the mode by name would change that file, which
    // is why both modes are checked.
    fs::create_hard_link(inside / "file", inside / "a");
    ASSERT_EQ(::chmod((inside / "file").c_str(), 0644), 0);

    EXPECT_TRUE(opened.setMode(0700));

    EXPECT_EQ(modeOf(inside / "moved"), 0700U);
    EXPECT_EQ(modeOf(inside / "file"), 0644U);
}

TEST_F(FolderTest, RemovesATreeWithoutEnteringItsLinks)
{
    fs::create_symlink(outside / "secret", inside / "a/b/secret");
    test::writeFile(inside / "a/b/c/file", "file");

    // Only the link goes, not the folder that it leads to.
    EXPECT_TRUE(folder.removeTree("link"));
    EXPECT_TRUE(folder.removeTree("a"));
    // Nothing to remove counts as success.
    EXPECT_TRUE(folder.removeTree("missing"));

    EXPECT_EQ(namesIn(inside), std::set<std::string>{"file"});
    expectOutsideUnchanged();
}

TEST_F(FolderTest, RemovesATreeWhoseFoldersKeepEvenUsOut)
{
    struct Case
    {
        char const* folder;
        unsigned mode;
    };
    // The deepest first, so that each is filled before it is closed.
    for (auto const& [name, mode] : {Case{"a/closed", 0}, Case{"a/b", 0555}, Case{"a", 0555}}) {
        test::writeFile(inside / name / "file", "file");
        // Mode 0 forbids listing and entering the folder; 0555 forbids removing entries from it.
        // Removal has to open each folder up before it can empty it.
        ASSERT_EQ(::chmod((inside / name).c_str(), mode), 0);
    }

    // Root is not bound by these modes, so as root the test would prove nothing.
    test::runAsAnOrdinaryUser([&] { EXPECT_TRUE(folder.removeTree("a")); });

    EXPECT_EQ(namesIn(inside), (std::set<std::string>{"file", "link"}));
    expectOutsideUnchanged();
}

/// Lowers the limit on open descriptors until the end of the scope.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(rlim_t limit)
    {
        EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &m_saved), 0);
        auto lowered = m_saved;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // one again without privileges.
        lowered.rlim_cur = limit;
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

    // A copy would put the limit back when it is destroyed, while the first object is still in
    // use.
    DescriptorLimit(DescriptorLimit const&) = delete;
    DescriptorLimit& operator=(DescriptorLimit const&) = delete;

private:
    rlimit m_saved{};
};

TEST_F(FolderTest, RemovesATreeFarDeeperThanTheDescriptorsThatItMayOpen)
{
    // The path grows to 20,004 characters, well over the 4096 that Linux takes in one call, so the
    // tree can only be made and removed step by step.
    constexpr int depth = 10'000;
    fs::path deep = "deep";
    for (int i = 0; i < depth; ++i) {
        deep /= "d";
    }
    ASSERT_TRUE(folder.makeBelow(deep));
    // Held open during the removal, so it takes one of the 64 descriptors.
    auto const bottom = folder.openBelow(deep).value();
    ASSERT_TRUE(bottom.makeBelow("last"));

    // A few more than the standard streams, this folder and whatever the test's own machinery holds open.
    DescriptorLimit const limit(64);
    // Keeping one descriptor open for each level would run out after fewer than 64 of the 10,000.
    EXPECT_TRUE(folder.removeTree("deep"));

    EXPECT_EQ(namesIn(inside), (std::set<std::string>{"a", "file", "link"}));
}

} // namespace
} // namespace qv::platform
