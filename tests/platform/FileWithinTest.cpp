/*
 * Checks which files readFileWithin and openFileWithin accept: regular ones up to a size limit,
 * and, on request, only those that no other user could have put there. A refusal is a text beside
 * the empty contents, and the tests compare it to learn which rule applied. The tests on ownership
 * need root, because they give links and folders to another user.
 */
#include "platform/files/RegularFile.h"

#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <unistd.h>

namespace qv::platform {
namespace {

using testing::HasSubstr;

// The largest size accepted, in bytes; a file of exactly this size still passes.
constexpr std::uint64_t limit = 1024;

TEST(FileWithin, RefusesWhatIsNoRegularFileOrTooLargeWithoutWaiting)
{
    for (auto const& inTheWay : test::filesInTheWay()) {
        SCOPED_TRACE(inTheWay.kind);
        // Each kind gets a root of its own, so that what one leaves behind does not stand in the
        // way of the next.
        test::TemporaryRoot root;
        auto const file = root / "start.xml";
        inTheWay.make(file, limit);

        // Some of these things can make a plain open or read wait forever. The first call
        // therefore runs under a time limit, and the calls below are made only once it has
        // returned.
        if (!test::returnsInTime([&] { static_cast<void>(readFileWithin(file, limit)); })) {
            ADD_FAILURE() << "The read did not return";
            continue;
        }
        auto const read = readFileWithin(file, limit);
        EXPECT_FALSE(read.contents);
        EXPECT_THAT(read.refusal, HasSubstr(inTheWay.refusal));
        EXPECT_FALSE(openFileWithin(file, limit).descriptor);
    }
}

TEST(FileWithin, ReadsARegularFileUpToTheLimitAndCallsAMissingOneNoRefusal)
{
    test::TemporaryRoot root;
    auto const full = test::writeFile(root / "full", std::string(limit, 'x'));
    auto const linked = root / "linked";
    boost::filesystem::create_symlink(full, linked);

    EXPECT_EQ(readFileWithin(full, limit).contents, std::string(limit, 'x'));
    // Links are followed by default, and the limit applies to the file that they lead to.
    EXPECT_EQ(readFileWithin(linked, limit).contents, std::string(limit, 'x'));
    auto const opened = openFileWithin(full, limit);
    EXPECT_TRUE(opened.descriptor);
    EXPECT_EQ(opened.size, limit);

    // Missing contents with an empty refusal mean that there is no file. Callers can then use
    // defaults without reporting an error.
    auto const missing = readFileWithin(root / "missing", limit);
    EXPECT_FALSE(missing.contents);
    EXPECT_EQ(missing.refusal, "");
}

TEST(FileWithin, ReachesAFileThatMustBeOursAloneThroughNoLinkButOneOfAnOwnerThatWeTrust)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    constexpr uid_t anotherUser = 65534;
    test::TemporaryRoot root;
    auto const ours = test::writeFile(root / "ours", "ours");
    boost::filesystem::create_symlink(ours, root / "our link");
    boost::filesystem::create_symlink(ours, root / "their link");
    // lchown changes the link itself. chown would follow it and give away the target, which has to
    // stay ours for this test.
    ASSERT_EQ(::lchown((root / "their link").c_str(), anotherUser, anotherUser), 0);

    // Both links lead to the same file of ours, so only the owner of the link can make the
    // difference.
    EXPECT_EQ(readFileWithin(root / "our link", limit, Writers::OursAlone).contents, "ours");
    EXPECT_EQ(readFileWithin(root / "their link", limit, Writers::OursAlone).refusal, "it is a link of another user");
    EXPECT_EQ(readFileWithin(root / "their link", limit).contents, "ours") << "anyone's file, reached as it may be";
    for (auto const* name : {"our link", "their link"}) {
        // Links::Refused does not look at the owner: even our own link is turned down, and even
        // where anyone may write.
        EXPECT_EQ(readFileWithin(root / name, limit, Writers::Anyone, Links::Refused).refusal, "it is a link") << name;
    }
}

TEST(FileWithin, ReachesAFileThatMustBeOursAloneThroughNoFolderOrLinkOfAnotherUserOnTheWay)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    constexpr uid_t anotherUser = 65534;
    test::TemporaryRoot root;
    test::writeFile(root / "ours/settings", "ours");
    test::writeFile(root / "theirs/settings", "ours");
    // Only the folder changes hands; the file in it stays ours. Its owner could still swap that
    // file for another.
    ASSERT_EQ(::chown((root / "theirs").c_str(), anotherUser, anotherUser), 0);
    // The reverse case: the folder is ours, but the link on the way to it belongs to someone else,
    // who could point it elsewhere.
    boost::filesystem::create_directory_symlink(root / "ours", root / "their way");
    ASSERT_EQ(::lchown((root / "their way").c_str(), anotherUser, anotherUser), 0);
    // We own this link and its target, but it stands in the other user's folder, so it must be
    // refused as well.
    boost::filesystem::create_symlink("../ours/settings", root / "theirs/link");

    EXPECT_EQ(readFileWithin(root / "ours/settings", limit, Writers::OursAlone).contents, "ours");
    for (auto const* path : {"theirs/settings", "their way/settings", "theirs/link"}) {
        SCOPED_TRACE(path);
        auto const read = readFileWithin(root / path, limit, Writers::OursAlone);
        EXPECT_FALSE(read.contents);
        // The wording may differ between the three paths, so only the presence of a reason is
        // checked.
        EXPECT_NE(read.refusal, "");
        EXPECT_EQ(readFileWithin(root / path, limit).contents, "ours") << "anyone's file, reached as it may be";
    }
}

} // namespace
} // namespace qv::platform
