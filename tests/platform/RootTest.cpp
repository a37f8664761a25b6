/*
 * Checks where the program's root lies, how entering it prepares folders and environment, and when
 * a temporary or private folder is refused. The tests change environment variables of the whole
 * process and build real folders, links and owners under a temporary root. Paths are worked out
 * from the environment at each call, so a test sets its variables before asking for one. Many
 * cases play another user with chown and lchown, which needs root's rights; they expect a refusal
 * with its reason, and that nothing was made or changed in the refused place.
 */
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
        // No value leaves the variable unset, which differs from an empty text.
        std::optional<std::string> chosen;
        std::optional<std::string> dataHome;
        std::string expected;
    };
    ScopedEnvironment const home("HOME", "/home/ada/");
    // In order of precedence: PORTAVO_ROOT, made absolute and normal, so "/a b/x/../root//"
    // becomes "/a b/root"; then "portavo" in XDG_DATA_HOME; then the same under HOME. An empty
    // PORTAVO_ROOT counts as unset, and the slash at the end of HOME must not be doubled.
    for (auto const& [chosen, dataHome, expected] : {
             Case{"/a b/x/../root//", "/data", "/a b/root"},
             Case{"sandbox", {}, (fs::current_path() / "sandbox").string()},
             Case{"", "/data", "/data/portavo"},
             Case{{}, {}, "/home/ada/.local/share/portavo"},
         }) {
        ScopedEnvironment const rootVariable("PORTAVO_ROOT", chosen);
        ScopedEnvironment const dataVariable("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(root().string(), expected);
        // The system's "/" is the root itself, with no slash added at its end.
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
        // Only a part of the message, since it may also name the path.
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
        // Asked for only now, because the path depends on the root and on HOME, both set just
        // above.
        auto const downloads = standardFolder(StandardFolder::UserDownloads);
        // Makes the folder above, so that the obstacle can be put exactly where Downloads belongs.
        fs::create_directories(downloads.parent_path());
        make(downloads);

        FolderProblem problem;
        EXPECT_FALSE(enterRoot(problem));
        // A file called "Library" blocks the folders beneath it and not Downloads, so the
        // application support folder is the first one that cannot be made.
        auto const first =
            std::string(what) == "a file above it" ? standardFolder(StandardFolder::UserApplicationSupport) : downloads;
        EXPECT_EQ(problem.folder, first);
        EXPECT_THAT(problem.reason, testing::HasSubstr(reason));
    }
}

TEST(Root, EachRunHasAFreshPrivateTemporaryFolderThatGoesWithIt)
{
    test::TemporaryRoot const root;
    ScopedEnvironment const variable("TMPDIR", "/elsewhere");
    fs::path made;
    {
        auto const first = TemporaryFolder::make();
        auto const second = TemporaryFolder::make();
        ASSERT_TRUE(first && second);
        // Copied, because the folder object is gone when the path is checked below.
        made = first->path();
        EXPECT_NE(first->path(), second->path());
        EXPECT_EQ(first->path().parent_path(), root / "tmp");
        EXPECT_EQ(fs::symlink_status(first->path()).permissions(), fs::owner_all);
        // The folder made last is the current one, although the first still exists.
        EXPECT_EQ(temporaryFolder(), second->path());
        EXPECT_EQ(fs::temp_directory_path(), second->path());
        // A file in a subfolder, so that removing the folder has to work through its contents.
        test::writeFile(first->path() / "left/behind", "");
    }
    EXPECT_FALSE(exists(made)) << "removed with what the run left in it";
    // Both folders had changed TMPDIR; once they are gone it has the value from before the first.
    EXPECT_STREQ(std::getenv("TMPDIR"), "/elsewhere");
    EXPECT_EQ(temporaryFolder(), std::nullopt) << "TMPDIR names no folder of ours";
}

/// A root whose "/tmp" is a link to "private/tmp", shared and sticky, as on the system that the root stands for. When
/// the tests run as root, the link of ours is root's as well.
TEST(Root, FollowsALinkOfOursAsItsTemporaryPlaceAndRefusesOneOfAnotherUser)
{
    constexpr uid_t anotherUser = 65534;
    ScopedEnvironment const variable("TMPDIR", std::nullopt);
    ScopedEnvironment const home("HOME", "/home/ada");
    test::TemporaryRoot const root;
    auto const shared = root / "private/tmp";
    fs::create_directories(shared);
    // The sticky bit lets users remove or rename only entries of their own, which is what makes a
    // folder open to all usable here.
    fs::permissions(shared, fs::perms(01777));
    fs::create_symlink("private/tmp", root / "tmp");
    {
        auto const entered = enterRoot();
        ASSERT_TRUE(entered);
        // The path keeps the name "tmp" and does not spell out the link's target; the next check
        // finds the same folder behind the link.
        EXPECT_EQ(entered->path().parent_path(), root / "tmp");
        EXPECT_EQ(fs::symlink_status(shared / entered->path().filename()).permissions(), fs::owner_all);
        EXPECT_EQ(temporaryFolder(), entered->path());
        EXPECT_TRUE(TemporaryFolder::makeLasting());
    }

    // Their link, as the place itself or on the way to it, leads to a shared folder of theirs.
    auto const theirs = root / "their place/tmp";
    // Shared and sticky like ours, so that only the owner differs between this folder and the one
    // accepted above.
    fs::create_directories(theirs);
    fs::permissions(theirs, fs::perms(01777));
    ASSERT_EQ(::chown(theirs.c_str(), anotherUser, anotherUser), 0);
    fs::remove(root / "tmp");
    // Frees the name "private" for a case that puts a link there, and keeps the real folder out of
    // the way.
    fs::rename(root / "private", root / "ours");
    struct Case
    {
        char const* what;
        fs::path link;
        fs::path target;
        uid_t linkOwner;
        std::string reason;
        char const* remedy;
        std::string logged;
    };
    auto const linkOfTheirs = [](fs::path const& link) {
        return link.string() + " is a link of another user: not followed";
    };
    auto const folderOfTheirs = theirs.string() + " is a folder of another user: not entered";
    // Only the third link is ours, and there the owner of the target decides. In the second, "tmp"
    // is a good link of ours to "private/tmp", but "private" is their link: the user is told where
    // it all leads, while the log names the link that was not followed.
    for (auto const& [what, link, target, linkOwner, reason, remedy, logged] : std::vector<Case>{
             {"their link as the place", root / "tmp", theirs, anotherUser,
              "it is a link of another user, who could turn it elsewhere at any time", "Remove the link",
              linkOfTheirs(root / "tmp")},
             {"their link on the way", root / "private", root / "their place", anotherUser,
              "it leads to a folder of another user, who could change what is put in it",
              "Point the link at a folder of your own", linkOfTheirs(root / "private")},
             {"their folder behind our link", root / "tmp", theirs, ::geteuid(),
              "it leads to a folder of another user, who could change what is put in it",
              "Point the link at a folder of your own", folderOfTheirs},
         }) {
        SCOPED_TRACE(what);
        fs::remove(root / "tmp");
        fs::remove(root / "private");
        // The case with the link on the way still needs a "tmp" that passes through it; the others
        // put their own link there.
        if (link != root / "tmp") {
            fs::create_symlink("private/tmp", root / "tmp");
        }
        fs::create_symlink(target, link);
        // lchown changes the owner of the link; chown would follow it and change the folder behind
        // it.
        ASSERT_EQ(::lchown(link.c_str(), linkOwner, linkOwner), 0);

        FolderProblem problem;
        EXPECT_EQ(enterRoot(problem), std::nullopt);
        // The place that was asked for is reported, even where the trouble lies in a link further
        // on.
        EXPECT_EQ(problem.folder, root / "tmp");
        EXPECT_EQ(problem.reason, reason);
        EXPECT_THAT(problem.remedy, testing::StartsWith(remedy));
        EXPECT_TRUE(fs::is_empty(theirs)) << "nothing lands in their folder";
        EXPECT_THAT(test::readFile(systemLogFile()), testing::HasSubstr(logged));
    }

    fs::remove(root / "tmp");
    // "missing" does not exist, so the link dangles.
    fs::create_symlink("missing/tmp", root / "tmp");
    FolderProblem problem;
    EXPECT_EQ(enterRoot(problem), std::nullopt);
    EXPECT_EQ(problem.reason, "it leads to no folder");
    EXPECT_FALSE(fs::exists(root / "missing")) << "what a link leads to is its maker's to provide";
}

TEST(Root, RefusesATemporaryPlaceWhereOthersCouldTakeOurNames)
{
    constexpr uid_t anotherUser = 65534;
    struct Case
    {
        unsigned mode;
        uid_t owner;
        gid_t group;
        char const* reason;
    };
    // 0777 has no sticky bit, so anybody could rename or replace our folder. 0730 gives the same
    // power to a group that is not ours. 01777 has the sticky bit, but that does not restrain the
    // folder's own owner, who is another user.
    for (auto const& [mode, owner, group, reason] : {
             Case{0777, ::geteuid(), ::getegid(), "others than you may write in it"},
             Case{0730, ::geteuid(), anotherUser, "others than you may write in it"},
             Case{01777, anotherUser, anotherUser, "it is a folder of another user"},
         }) {
        SCOPED_TRACE(reason);
        test::TemporaryRoot const root;
        auto const folder = root / "tmp";
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms(mode));
        ASSERT_EQ(::chown(folder.c_str(), owner, group), 0);

        EXPECT_EQ(TemporaryFolder::make(), std::nullopt);
        // The folder is refused as found; tightening its mode would not undo what others may
        // already have put there.
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms(mode)) << "left as it is";
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_THAT(
            test::readFile(systemLogFile()),
            testing::HasSubstr("Refused " + folder.string() + " as the place of the temporary folders: " + reason));
    }

    // Missing, in a root that a group of others may write in: nothing is made there.
    test::TemporaryRoot const root;
    // The group may write in the root, and the next line gives it to a group that is not ours.
    // Whoever may write in the folder above could swap "tmp" for another after it was made, so the
    // check has to cover that folder too.
    fs::permissions(root.path(), fs::perms(0775));
    ASSERT_EQ(::chown(root.path().c_str(), ::geteuid(), anotherUser), 0);
    TemporaryFolderRefusal refusal;
    EXPECT_EQ(TemporaryFolder::make(refusal), std::nullopt);
    EXPECT_FALSE(fs::exists(root / "tmp"));
    EXPECT_EQ(refusal.reason, root.path().string()
                                  + ", which is to hold it, may be written in by others than you, who could replace "
                                    "what Portavo puts there");
    EXPECT_EQ(refusal.remedy,
              "Let only yourself write in " + root.path().string() + " (chmod go-w), then start Portavo again.");
}

/// A root whose "/tmp" is shared and sticky, as the system's own, where another user may have made our names first.
TEST(Root, TakesAFreshTemporaryFolderBesideWhatAnotherUserMadeInASharedPlace)
{
    constexpr uid_t anotherUser = 65534;
    struct Case
    {
        // What the other user has put under the name we would use.
        char const* planted;
        std::function<void(fs::path const&, fs::path const&)> make;
    };
    // "make" gets the planted path and a folder for a link to lead to. The path itself changes
    // owner after the call, so only the file inside the folder is handed over here.
    std::vector<Case> const cases{
        {"a folder of theirs",
         [](fs::path const& place, fs::path const&) {
             fs::create_directory(place);
             test::writeFile(place / "theirs", "");
             ASSERT_EQ(::chown((place / "theirs").c_str(), anotherUser, anotherUser), 0);
         }},
        {"a link to a folder",
         [](fs::path const& place, fs::path const& target) { fs::create_symlink(target, place); }},
        {"a file", [](fs::path const& place, fs::path const&) { test::writeFile(place, "theirs"); }},
    };
    for (auto const& [planted, make] : cases) {
        SCOPED_TRACE(planted);
        ScopedEnvironment const variable("TMPDIR", std::nullopt);
        test::TemporaryRoot const root;
        auto const shared = root / "tmp";
        auto const target = root / "target";
        fs::create_directories(target);
        fs::create_directory(shared);
        fs::permissions(shared, fs::perms(01777));
        // The name follows from our user id alone, for example "Portavo-0" for root, so anybody
        // could work it out and take it beforehand.
        auto const squatted = shared / ("Portavo-" + std::to_string(::geteuid()));
        make(squatted, target);
        ASSERT_EQ(::lchown(squatted.c_str(), anotherUser, anotherUser), 0);
        // symlink_status looks at the link itself, so the comparison below would notice a link
        // replaced by a folder.
        auto const before = fs::symlink_status(squatted).type();

        auto const folder = TemporaryFolder::make();

        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->path().parent_path(), shared);
        // Taking a new name is the only way on: in a sticky folder an ordinary user cannot remove
        // what belongs to another.
        EXPECT_NE(folder->path(), squatted);
        EXPECT_EQ(fs::symlink_status(folder->path()).type(), fs::directory_file);
        EXPECT_EQ(fs::symlink_status(folder->path()).permissions(), fs::owner_all);
        EXPECT_EQ(fs::status(shared).permissions(), fs::perms(01777)) << "the shared folder is not ours to close";
        EXPECT_EQ(fs::symlink_status(squatted).type(), before) << "what they made stays as it is";
        EXPECT_TRUE(fs::is_empty(target)) << "nothing is written through their link";
        EXPECT_EQ(temporaryFolder(), folder->path());
    }
}

TEST(Root, AFolderThatOtherRunsFindByNameMustBeOursAlone)
{
    constexpr uid_t anotherUser = 65534;
    test::TemporaryRoot const root;
    auto const folder = root / "home/Library/Caches/ours";

    // Creates the folder with the missing ones above it, and returns the path it was given.
    EXPECT_EQ(privateFolder(folder), folder);
    EXPECT_EQ(fs::symlink_status(folder).permissions(), fs::owner_all);
    // Readable by others but writable by us alone. The contents can only be ours, so closing the
    // folder to 0700 is enough and it need not be refused.
    fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(privateFolder(folder), folder);
    EXPECT_EQ(fs::symlink_status(folder).permissions(), fs::owner_all) << "closed, since nobody else could add to it";

    // Now the owner is another user, who could reopen the folder at any time whatever its mode
    // says.
    ASSERT_EQ(::chown(folder.c_str(), anotherUser, anotherUser), 0);
    EXPECT_EQ(privateFolder(folder), std::nullopt);
    fs::remove(folder);
    auto const elsewhere = root / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_symlink(elsewhere, folder);
    // The path returned is that of the link, while the mode is tightened on the folder behind it.
    EXPECT_EQ(privateFolder(folder), folder) << "a link of ours is followed";
    EXPECT_EQ(fs::status(elsewhere).permissions(), fs::owner_all);
    // The target is still ours and private, so the link's owner alone causes this refusal.
    ASSERT_EQ(::lchown(folder.c_str(), anotherUser, anotherUser), 0);
    EXPECT_EQ(privateFolder(folder), std::nullopt);
    EXPECT_THAT(
        test::readFile(systemLogFile()),
        testing::HasSubstr("Refused " + folder.string() + " as a folder of ours alone: it is a link of another user"));
}

TEST(Root, EnteringItPointsTheEnvironmentThereAndCanBeRepeated)
{
    test::TemporaryRoot const dataHome;
    // A list builds each guard in place and never moves it, as a vector would when it grows.
    std::list<ScopedEnvironment> variables;
    for (auto const* name :
         {"PORTAVO_ROOT", "TMPDIR", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS", "XDG_CACHE_HOME"}) {
        variables.emplace_back(name, std::nullopt);
    }
    variables.emplace_back("XDG_DATA_HOME", dataHome.path().string());
    variables.emplace_back("HOME", "/home/ada");
    variables.emplace_back("PATH", "/bin");
    // With PORTAVO_ROOT unset, the root falls back to "portavo" in XDG_DATA_HOME.
    auto const expected = (dataHome / "portavo").string();

    auto const first = enterRoot();
    // Entered again while the first folder is still held, so the second call meets an environment
    // that the first has already changed.
    auto const again = enterRoot();
    ASSERT_TRUE(first && again);

    // Entering must not shift the values that root() is worked out from, or the second call would
    // put a root inside the first.
    EXPECT_EQ(root(), expected);
    EXPECT_EQ(fs::temp_directory_path(), again->path());
    EXPECT_EQ(again->path().parent_path(), expected + "/tmp");
    // The root's folders come before the old PATH once, not once for each time it was entered.
    EXPECT_EQ(std::getenv("PATH"), expected + "/usr/bin:" + expected + "/usr/sbin:/bin");
    // XDG_CONFIG_HOME now points elsewhere, so the user's usual folder, ".config" in HOME, is
    // searched ahead of the standard "/etc/xdg".
    EXPECT_STREQ(std::getenv("XDG_CONFIG_DIRS"), "/home/ada/.config:/etc/xdg");
    EXPECT_TRUE(fs::is_directory(expected + "/Users/Shared"));
    EXPECT_THAT(test::readFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs"),
                testing::HasSubstr("XDG_DOWNLOAD_DIR=\"" + expected + "/home/ada/Downloads\"\n"));
}

TEST(Root, ReplacesAHugeListOfTheStandardFoldersUnread)
{
    test::TemporaryRoot const root;
    // The temporary folder returned here goes at once; the test needs only the variables and files
    // that entering leaves behind.
    ASSERT_TRUE(enterRoot());
    auto const file = fs::path(std::getenv("XDG_CONFIG_HOME")) / "user-dirs.dirs";
    // What entering wrote, kept to compare with the outcome.
    auto const list = test::readFile(file);
    constexpr std::uintmax_t huge = 600 * 1024 * 1024;
    // Extends the file to 600 MiB of mostly zeros, which takes up little disk space but as much
    // memory as any other file if it is read whole.
    fs::resize_file(file, huge);

    // In a process of its own, so that its peak is its own.
    auto const child = ::fork();
    if (child == 0) {
        ::_exit(enterRoot() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = 0;
    rusage usage = {};
    // wait4 reports the resources of this one child together with its status.
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS);
    // Linux gives ru_maxrss in KiB, hence the factor. The bound is 150 MiB, well above what the
    // process needs by itself and far below the 600 MiB of the file.
    EXPECT_LT(static_cast<std::uintmax_t>(usage.ru_maxrss) * 1024, huge / 4);
    // The oversized file was replaced with the proper list, not just skipped.
    EXPECT_EQ(test::readFile(file), list);
}

} // namespace
} // namespace qv::platform
