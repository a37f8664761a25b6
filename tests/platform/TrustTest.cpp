#include "platform/files/Trust.h"

#include "platform/PreferenceDomain.h"
#include "platform/files/FolderTrust.h"

#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace qv::platform {
namespace {

namespace fs = boost::filesystem;
using namespace std::string_literals;

constexpr unsigned anotherUser = 65534;
constexpr unsigned anotherGroup = 65534;

unsigned administratorsGroupId()
{
    auto const* entry = ::getgrnam(std::string(administratorsGroup).c_str());
    return entry ? entry->gr_gid : anotherGroup;
}

TEST(Trust, TrustsOnlyUsAndRootAsOwners)
{
    EXPECT_TRUE(isTrustedOwner(::geteuid()));
    EXPECT_TRUE(isTrustedOwner(0));
    EXPECT_FALSE(isTrustedOwner(anotherUser));
}

TEST(Trust, JudgesOwnerWriteBitsAndLinks)
{
    auto const us = static_cast<unsigned>(::geteuid());
    struct Case
    {
        char const* what;
        Ownership ownership;
        Trust trust;
    };
    for (auto const& [what, ownership, trust] : {
             Case{"a file of ours", {S_IFREG | 0644, us, anotherGroup}, Trust::OwnerAlone},
             Case{"a folder of root's", {S_IFDIR | 0755, 0, 0}, Trust::OwnerAlone},
             Case{"a folder that root's group may write in", {S_IFDIR | 02775, 0, 0}, Trust::TrustedGroup},
             Case{"a folder that the administrators may write in",
                  {S_IFDIR | 0775, 0, administratorsGroupId()},
                  Trust::TrustedGroup},
             Case{"a folder that another group may write in", {S_IFDIR | 0775, 0, anotherGroup}, Trust::OpenToOthers},
             Case{"a folder that all may write in", {S_IFDIR | 0777, us, 0}, Trust::OpenToOthers},
             Case{"a sticky folder that all may write in", {S_IFDIR | 01777, 0, 0}, Trust::Shared},
             Case{"a sticky file that all may write to", {S_IFREG | 01666, us, 0}, Trust::OpenToOthers},
             Case{"a folder of another user", {S_IFDIR | 0700, anotherUser, 0}, Trust::WrongOwner},
             Case{"a link of ours", {S_IFLNK | 0777, us, 0}, Trust::Link},
         }) {
        SCOPED_TRACE(what);
        EXPECT_EQ(trustOf(ownership), trust);
    }
}

TEST(Trust, JudgesWhatADescriptorHasOpen)
{
    test::TemporaryRoot const root;
    auto const folder = root / "folder";
    fs::create_directory(folder);
    fs::create_symlink(folder, root / "link");
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);

    EXPECT_EQ(trustOf(FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY)), Trust::OpenToOthers);
    EXPECT_EQ(trustOf(FileDescriptor::open(root / "link", O_PATH | O_NOFOLLOW)), Trust::Link);
    EXPECT_EQ(trustOf(FileDescriptor()), std::nullopt);
}

TEST(Trust, FollowsAndFillsOnlyWhatNobodyElseCouldHaveTurned)
{
    auto const us = static_cast<unsigned>(::geteuid());
    EXPECT_TRUE(mayFollow({S_IFLNK | 0777, us, anotherGroup}));
    EXPECT_TRUE(mayFollow({S_IFLNK | 0777, 0, 0}));
    EXPECT_FALSE(mayFollow({S_IFLNK | 0777, anotherUser, 0}));

    EXPECT_TRUE(mayFill(Trust::TrustedGroup));
    EXPECT_TRUE(mayFill(Trust::Shared));
    EXPECT_FALSE(onlyTrustedMayWrite(Trust::Shared));
    EXPECT_FALSE(mayFill(Trust::OpenToOthers));
    EXPECT_EQ(distrustOf(Trust::WrongOwner), "it belongs to another user");
    EXPECT_EQ(distrustOf(Trust::TrustedGroup), "");
    EXPECT_EQ(distrustAsOursAlone(Trust::OwnerAlone), "");
    EXPECT_EQ(distrustAsOursAlone(Trust::TrustedGroup), "others than its owner may write to it");
}

/// Rewrites a file in place, so that a mount of it shows the new text.
void rewrite(fs::path const& file, std::string const& text)
{
    std::ofstream(file.string(), std::ios::trunc) << text;
}

/// Runs `check` in a child that sees each stand-in file of `standIns` in place of the system's file that it names,
/// through a mount that only the child sees, in a mount namespace of its own. The child's failures count as this
/// test's.
void withStandIns(std::vector<std::pair<fs::path, char const*>> const& standIns, auto const& check)
{
    auto const child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            ::_exit(2);
        }
        for (auto const& [standIn, file] : standIns) {
            if (::mount(standIn.c_str(), file, nullptr, MS_BIND, nullptr) != 0) {
                ::_exit(2);
            }
        }
        check();
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "no mount namespace of its own could be had";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are above";
}

/// A system that gives each user a group of their own, with a home of `drwxrwxr-x ada ada` and a settings file of
/// `-rw-rw-r-- ada ada` in it. The users and groups are the real database's files, replaced by a mount that only a
/// child in a mount namespace of its own sees, so the rule reads them as it reads the system's.
TEST(Trust, CountsAGroupOfTheUserAloneAsTheUser)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "replacing the user and group database for one process takes the administrator's rights";
    }
    constexpr unsigned ours = 4242;
    constexpr unsigned bobs = 4243;
    test::TemporaryRoot const root;
    auto const home = root / "home/ada";
    fs::create_directories(home / "Downloads");
    rewrite(home / "settings.plist", "");
    for (auto const& [path, mode] :
         {std::pair{home, 0775}, std::pair{home / "Downloads", 0775}, std::pair{home / "settings.plist", 0664}}) {
        ASSERT_EQ(::chown(path.c_str(), ::geteuid(), ours), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    auto const users = root / "passwd";
    auto const groups = root / "group";
    rewrite(users, "");
    rewrite(groups, "");
    auto const us = std::to_string(::geteuid());
    auto const ada = "ada:x:" + us + ":" + std::to_string(ours) + "::/home/ada:/bin/sh\n";
    auto const bob = "bob:x:" + std::to_string(bobs) + ":" + std::to_string(bobs) + "::/home/bob:/bin/sh\n";
    auto const bobInOurs = "bob:x:" + std::to_string(bobs) + ":" + std::to_string(ours) + "::/home/bob:/bin/sh\n";
    auto const adaElsewhere = "ada:x:" + us + ":" + std::to_string(bobs) + "::/home/ada:/bin/sh\n";
    struct Case
    {
        char const* what;
        std::string users;
        std::string groups;
        bool isOurs;
    };
    std::vector<Case> const cases{
        {"our primary group, with no member", ada + bob, "ada:x:4242:\nbob:x:4243:\n", true},
        {"our primary group, with us as its member", ada + bob, "ada:x:4242:ada\nbob:x:4243:\n", true},
        {"our primary group, with another member", ada + bob, "ada:x:4242:bob\nbob:x:4243:\n", false},
        {"another user's primary group as well", ada + bobInOurs, "ada:x:4242:\n", false},
        {"our primary group, listed again under another name with another member", ada + bob,
         "ada:x:4242:\nstaff:x:4242:bob\nbob:x:4243:\n", false},
        {"a group of ours alone that is not our primary group", adaElsewhere + bob, "ada:x:4242:ada\nbob:x:4243:\n",
         false},
    };

    withStandIns({{users, "/etc/passwd"}, {groups, "/etc/group"}}, [&] {
        for (auto const& [what, userText, groupText, isOurs] : cases) {
            SCOPED_TRACE(what);
            rewrite(users, userText);
            rewrite(groups, groupText);
            auto const folder = isOurs ? Trust::OwnerAlone : Trust::OpenToOthers;
            EXPECT_EQ(trustOf(Ownership{S_IFDIR | 0775, static_cast<unsigned>(::geteuid()), ours}), folder);
            EXPECT_EQ(PreferenceDomain::inFile(home / "settings.plist").distrust(),
                      isOurs ? "" : "others than its owner may write to it")
                << "the settings file";
            EXPECT_EQ(trustOf(Ownership{S_IFREG | 0666, static_cast<unsigned>(::geteuid()), ours}), Trust::OpenToOthers)
                << "others may write to it whatever its group";
            auto const downloads = trustOfFolder(home / "Downloads");
            ASSERT_TRUE(downloads);
            EXPECT_EQ(downloads->trust, folder);
            EXPECT_EQ(downloads->above, std::nullopt) << "the home that holds it passes when the folder does";
        }
    });
}

/// A user and a group that the look-up by id finds and a walk of the database does not list, as a directory service
/// commonly keeps its users and groups: whoever else has that group as their primary group, no walk could show it.
/// The system's own source of the unprivileged user and group answers for them by id, whether or not the files list
/// them, and lists neither to a walk. The child's list of sources names the files and then that source (the C library
/// reads the list anew once it changes), and the child takes that user's rights to be judged.
TEST(Trust, CountsNoGroupAsTheUsersAloneWhereAWalkDoesNotListThem)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "replacing the user and group database for one process takes the administrator's rights";
    }
    constexpr unsigned unprivileged = 65534;
    test::TemporaryRoot const root;
    auto const users = root / "passwd";
    auto const groups = root / "group";
    auto const sources = root / "nsswitch.conf";
    rewrite(users, "");
    rewrite(groups, "");
    rewrite(sources, "passwd: files systemd\ngroup: files systemd\n");
    auto const listedUser = "nobody:x:65534:65534::/nonexistent:/bin/sh\n"s;
    auto const listedGroup = "nogroup:x:65534:\n"s;
    auto const bob = "bob:x:4243:4243::/home/bob:/bin/sh\n"s;
    auto const bobsGroup = "bob:x:4243:\n"s;
    struct Case
    {
        char const* what;
        std::string users;
        std::string groups;
        Trust folder;
    };
    std::vector<Case> const cases{
        {"a user whom the walk does not list", bob, listedGroup + bobsGroup, Trust::OpenToOthers},
        {"a group that the walk does not list", listedUser + bob, bobsGroup, Trust::OpenToOthers},
        {"a user and a group that the walk lists", listedUser + bob, listedGroup + bobsGroup, Trust::OwnerAlone},
    };

    withStandIns({{users, "/etc/passwd"}, {groups, "/etc/group"}, {sources, "/etc/nsswitch.conf"}}, [&] {
        for (auto const& [what, userText, groupText, folder] : cases) {
            SCOPED_TRACE(what);
            rewrite(users, userText);
            rewrite(groups, groupText);
            auto const* user = ::getpwuid(unprivileged);
            ASSERT_TRUE(user && user->pw_gid == unprivileged && ::getgrgid(unprivileged))
                << "the system's own source of users and groups (libnss-systemd) answers for the unprivileged ones by id";
            ASSERT_EQ(::seteuid(unprivileged), 0);
            EXPECT_EQ(trustOf(Ownership{S_IFDIR | 0775, unprivileged, unprivileged}), folder);
            ASSERT_EQ(::seteuid(0), 0);
        }
    });
}

} // namespace
} // namespace qv::platform
