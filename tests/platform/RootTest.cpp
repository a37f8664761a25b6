#include "platform/Root.h"

#include "platform/SystemLog.h"

#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace qv::platform {
namespace {

namespace fs = boost::filesystem;
using test::ScopedEnvironment;

TEST(Root, ComesFromTheEnvironmentAtEachCall)
{
    struct Case
    {
        std::optional<std::string> chosen;
        std::optional<std::string> dataHome;
        std::string expected;
    };
    ScopedEnvironment const home("HOME", "/home/ada/");
    for (auto const& [chosen, dataHome, expected] : {
             Case{"/a b/x/../root//", "/data", "/a b/root"},
             Case{"sandbox", {}, (fs::current_path() / "sandbox").string()},
             Case{"", "/data", "/data/portavo"},
             Case{{}, {}, "/home/ada/.local/share/portavo"},
         }) {
        ScopedEnvironment const rootVariable("PORTAVO_ROOT", chosen);
        ScopedEnvironment const dataVariable("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(root().string(), expected);
        EXPECT_EQ(systemPath("/").string(), expected);
        EXPECT_EQ(systemPath("/Library/Audio").string(), expected + "/Library/Audio");
        EXPECT_EQ(standardFolder(StandardFolder::UserDownloads).string(), expected + "/home/ada/Downloads");
    }
}

TEST(Root, NamesTheStandardFolderThatCouldNotBeMadeAndWhy)
{
    struct Case
    {
        char const* what;
        std::function<void(fs::path const&)> make;
        std::string reason;
    };
    for (auto const& [what, make, reason] : std::vector<Case>{
             {"a pipe", [](fs::path const& place) { ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0); },
              "a named pipe is in its place"},
             {"a link to a device", [](fs::path const& place) { fs::create_symlink("/dev/null", place); },
              "a device is in its place"},
             {"a file above it", [](fs::path const& place) { test::writeFile(place.parent_path() / "Library", ""); },
              "is a file, not a folder"},
         }) {
        SCOPED_TRACE(what);
        test::TemporaryRoot const root;
        ScopedEnvironment const home("HOME", "/home/ada");
        auto const downloads = standardFolder(StandardFolder::UserDownloads);
        fs::create_directories(downloads.parent_path());
        make(downloads);

        FolderProblem problem;
        EXPECT_FALSE(enterRoot(problem));
        auto const first =
            std::string(what) == "a file above it" ? standardFolder(StandardFolder::UserApplicationSupport) : downloads;
        EXPECT_EQ(problem.folder, first);
        EXPECT_THAT(problem.reason, testing::HasSubstr(reason));
    }
}

TEST(Root, TemporaryFolderIsPrivateAndNeverALink)
{
    test::TemporaryRoot const root;
    fs::create_directory(root / "tmp");
    EXPECT_EQ(temporaryFolder(), root / "tmp");
    EXPECT_EQ(fs::status(root / "tmp").permissions(), fs::owner_all);

    fs::rename(root / "tmp", root / "elsewhere");
    fs::create_symlink(root / "elsewhere", root / "tmp");
    EXPECT_EQ(temporaryFolder(), std::nullopt);
}

TEST(Root, RefusesATemporaryFolderWhereOthersCouldHaveMadeOurNames)
{
    constexpr uid_t anotherUser = 65534;
    struct Case
    {
        unsigned mode;
        uid_t owner;
        char const* reason;
    };
    for (auto const& [mode, owner, reason] : {
             Case{0777, ::geteuid(), "others may write in it"},
             Case{0730, ::geteuid(), "others may write in it"},
             Case{01777, anotherUser, "it is shared, and belongs to another user"},
         }) {
        SCOPED_TRACE(reason);
        test::TemporaryRoot const root;
        auto const folder = root / "tmp";
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms(mode));
        ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);

        EXPECT_EQ(temporaryFolder(), std::nullopt);
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms(mode)) << "left as it is";
        EXPECT_THAT(test::readFile(systemLogFile()),
                    testing::HasSubstr("Refused " + folder.string() + " as the temporary folder: " + reason));
    }
}

/// A root whose "/tmp" is the system's shared one, where another user may have made our names first.
struct SharedTemporaryFolder : testing::Test
{
    static constexpr uid_t anotherUser = 65534;

    SharedTemporaryFolder()
    {
        fs::create_directory(shared);
        fs::permissions(shared, fs::perms(01777));
    }

    /// Made by the other user, as a user who may write to the shared folder can.
    fs::path plantFolder(std::string const& name) const
    {
        auto const planted = shared / name;
        fs::create_directories(planted / "Contents");
        test::writeFile(planted / "Contents/theirs", "");
        for (auto const& path : {planted, planted / "Contents", planted / "Contents/theirs"}) {
            EXPECT_EQ(::lchown(path.c_str(), anotherUser, anotherUser), 0) << path;
        }
        return planted;
    }

    ScopedEnvironment temporaryVariable{"TMPDIR", std::nullopt};
    ScopedEnvironment searchPath{"PATH", std::getenv("PATH")};
    test::TemporaryRoot root;
    fs::path shared = root / "tmp";
    fs::path own = shared / ("Portavo-" + std::to_string(::geteuid()));
};

TEST_F(SharedTemporaryFolder, GivesAPrivateFolderOfOurOwnInIt)
{
    auto const updater = plantFolder("Portavo Updater.app");

    EXPECT_EQ(temporaryFolder(), own);
    EXPECT_EQ(temporaryFolder(), own);
    EXPECT_EQ(fs::symlink_status(own).type(), fs::directory_file);
    EXPECT_EQ(fs::status(own).permissions(), fs::owner_all);
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms(01777)) << "the shared folder is not ours to close";
    EXPECT_TRUE(exists(updater / "Contents/theirs"));
}

TEST_F(SharedTemporaryFolder, RefusesAPrivateFolderThatIsNotOursAlone)
{
    struct Case
    {
        char const* planted;
        std::function<void(fs::path const&)> make;
        char const* reason;
    };
    auto const elsewhere = root / "elsewhere";
    fs::create_directory(elsewhere);
    fs::permissions(elsewhere, fs::owner_all);
    std::array const cases{
        Case{"a folder of another user", [&](auto const&) { plantFolder(own.filename().string()); },
             "it belongs to another user"},
        Case{"a link to a folder of ours", [&](auto const& path) { fs::create_directory_symlink(elsewhere, path); },
             "it is no folder"},
        Case{"a file", [](auto const& path) { test::writeFile(path, ""); }, "it is no folder"},
        Case{"a folder of ours that others may enter",
             [](auto const& path) {
                 fs::create_directory(path);
                 fs::permissions(path, fs::perms(0777));
             },
             "others may enter it"},
    };
    for (auto const& [planted, make, reason] : cases) {
        SCOPED_TRACE(planted);
        make(own);

        EXPECT_EQ(temporaryFolder(), std::nullopt);
        EXPECT_FALSE(useRootTools());
        EXPECT_NE(fs::temp_directory_path(), shared);
        EXPECT_THAT(test::readFile(systemLogFile()),
                    testing::HasSubstr("Refused " + own.string() + " as the temporary folder: " + reason));
        fs::remove_all(own);
    }
}

TEST(Root, EnteringItPointsTheEnvironmentThereAndCanBeRepeated)
{
    test::TemporaryRoot const dataHome;
    std::list<ScopedEnvironment> variables;
    for (auto const* name :
         {"PORTAVO_ROOT", "TMPDIR", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS", "XDG_CACHE_HOME"}) {
        variables.emplace_back(name, std::nullopt);
    }
    variables.emplace_back("XDG_DATA_HOME", dataHome.path().string());
    variables.emplace_back("HOME", "/home/ada");
    variables.emplace_back("PATH", "/bin");
    auto const expected = (dataHome / "portavo").string();

    ASSERT_TRUE(enterRoot());
    ASSERT_TRUE(enterRoot());

    EXPECT_EQ(root(), expected);
    EXPECT_EQ(fs::temp_directory_path(), expected + "/tmp");
    EXPECT_EQ(std::getenv("PATH"), expected + "/usr/bin:" + expected + "/usr/sbin:/bin");
    EXPECT_STREQ(std::getenv("XDG_CONFIG_DIRS"), "/home/ada/.config:/etc/xdg");
    EXPECT_TRUE(fs::is_directory(expected + "/Users/Shared"));
    EXPECT_THAT(test::readFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs"),
                testing::HasSubstr("XDG_DOWNLOAD_DIR=\"" + expected + "/home/ada/Downloads\"\n"));
}

TEST(Root, ReplacesAHugeListOfTheStandardFoldersUnread)
{
    test::TemporaryRoot const root;
    ASSERT_TRUE(enterRoot());
    auto const file = fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs";
    auto const list = test::readFile(file);
    constexpr std::uintmax_t huge = 600 * 1024 * 1024;
    fs::resize_file(file, huge);

    // In a process of its own, so that its peak is its own.
    auto const child = ::fork();
    if (child == 0) {
        ::_exit(enterRoot() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = 0;
    rusage usage = {};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS);
    EXPECT_LT(static_cast<std::uintmax_t>(usage.ru_maxrss) * 1024, huge / 4);
    EXPECT_EQ(test::readFile(file), list);
}

} // namespace
} // namespace qv::platform
