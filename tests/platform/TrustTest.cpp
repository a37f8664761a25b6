#include "platform/files/Trust.h"

#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace qv::platform {
namespace {

namespace fs = boost::filesystem;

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

} // namespace
} // namespace qv::platform
