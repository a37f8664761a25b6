/*
 * Tests what the client decides before its window exists: whether it is the first instance, what
 * its command line means and which arguments the next start takes over. Instances find each other
 * through a lock file and a socket in a folder that depends on the current root, so the tests make
 * a root before their first guard. The first guard is the primary one for as long as it exists,
 * and a later one can send it its arguments.
 */
#include "client/common/Conversions.h"
#include "client/common/FileLocations.h"
#include "client/shell/startup/CommandLine.h"
#include "client/shell/startup/CommandLineArgumentsCache.h"
#include "client/shell/startup/SingleInstanceGuard.h"
#include "platform/ShortSocketPath.h"
#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/qt/Events.h"

#include <QLocalSocket>
#include <QSignalSpy>

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

namespace qv::cloud::client {
namespace {

TEST(SingleInstanceGuard, HandsASecondStartToTheFirstEvenUnderALongRoot)
{
    test::TemporaryRoot const parent;
    // With 150 characters in one folder name, the path is longer than the roughly hundred bytes
    // that a Unix socket address can hold, so the socket has to be reached by a shorter path.
    test::ScopedEnvironment const root("PORTAVO_ROOT", (parent / std::string(150, 'r')).string());
    SingleInstanceGuard const first;
    QSignalSpy const starts(&first, &SingleInstanceGuard::secondInstanceStarted);

    SingleInstanceGuard const second;

    EXPECT_TRUE(first.isPrimary());
    EXPECT_FALSE(second.isPrimary());
    ASSERT_TRUE(second.sendToPrimary({"Portavo", "--robotRpc"}));
    // Sending succeeds before the first guard has reported anything. Its signal needs the event
    // loop of this thread.
    ASSERT_TRUE(test::processEventsUntil([&] { return !starts.empty(); }));
    EXPECT_EQ(starts.front().front().toStringList(), (QStringList{"Portavo", "--robotRpc"}));
}

TEST(SingleInstanceGuard, KeepsServingAfterAListThatAnnouncesMoreTextsThanItHolds)
{
    test::TemporaryRoot const root;
    SingleInstanceGuard const first;
    QSignalSpy const starts(&first, &SingleInstanceGuard::secondInstanceStarted);
    platform::ShortSocketPath const socket(SingleInstanceGuard::folder().value() / "Portavo.socket");

    QLocalSocket hostile;
    hostile.connectToServer(toQString(socket.path()));
    ASSERT_TRUE(hostile.waitForConnected());
    // The number at the start of the list is 0x7fffffff, which announces 2147483647 texts, and
    // none follows. The connection stays open while the next start sends a proper list.
    hostile.write(QByteArray::fromHex("7fffffff"));
    ASSERT_TRUE(hostile.waitForBytesWritten());

    ASSERT_TRUE(SingleInstanceGuard().sendToPrimary({"Portavo", "--robotRpc"}));
    ASSERT_TRUE(test::processEventsUntil([&] { return !starts.empty(); }));
    EXPECT_EQ(starts.front().front().toStringList(), (QStringList{"Portavo", "--robotRpc"}));
}

TEST(SingleInstanceGuard, AllowsOneInstanceInEachRoot)
{
    test::TemporaryRoot const firstRoot;
    SingleInstanceGuard const first;
    // From here on the new root is the current one, so the guard below looks in another folder and
    // does not meet the first one's lock.
    test::TemporaryRoot const secondRoot;

    EXPECT_TRUE(SingleInstanceGuard().isPrimary());
}

TEST(SingleInstanceGuard, TakesOverAnUnreadableLockButNotOneThatIsMerelyOld)
{
    test::TemporaryRoot const root;
    auto const lockFile = SingleInstanceGuard::folder().value() / "Portavo.lock";
    constexpr std::time_t longAgo = 1'000'000'000;
    // An empty file names no owner, so it can be taken over.
    test::writeFile(lockFile, "");
    last_write_time(lockFile, longAgo);

    SingleInstanceGuard const first;
    ASSERT_TRUE(first.isPrimary());

    // The file is now as old as the empty one was, but it holds the first guard's lock. Age alone
    // must not cost a running instance its place.
    last_write_time(lockFile, longAgo);
    EXPECT_FALSE(SingleInstanceGuard().isPrimary());
}

TEST(SingleInstanceGuard, TakesOverFromWhatIsNoLockInTheLocksPlace)
{
    for (auto const& inTheWay : test::filesInTheWay()) {
        // A link to a device would be read without end, and the lock's size is checked without reading.
        if (inTheWay.kind == "link to a device") {
            continue;
        }
        SCOPED_TRACE(inTheWay.kind);
        test::TemporaryRoot const root;
        auto const lockFile = SingleInstanceGuard::folder().value() / "Portavo.lock";
        inTheWay.make(lockFile, 4096);
        // Ends the wait of a guard that got stuck on a pipe. That it was not needed shows that the
        // guard never waited.
        test::PipeRelease const release(lockFile);

        SingleInstanceGuard const guard;

        EXPECT_TRUE(guard.isPrimary());
        EXPECT_FALSE(release.wasNeeded());
        // What stood in the way has been replaced by a proper lock file.
        EXPECT_TRUE(is_regular_file(lockFile));
    }
}

TEST(CommandLine, MapsTheSceneOnlyForARunningServer)
{
    EXPECT_FALSE(parseCommandLine({"Portavo", "--robotQml"}).robotQml);
    EXPECT_TRUE(parseCommandLine({"Portavo", "--robotQml", "--robotRpc"}).robotQml);
}

TEST(CommandLine, OverlooksWhatAnEarlierVersionSavedAndThisOneDoesNotKnow)
{
    // The unknown option is skipped without an error, and the option after it still counts.
    EXPECT_TRUE(parseCommandLine({"Portavo", "--retired", "--robotRpc"}).robotRpc);
}

TEST(CommandLineArgumentsCache, ServesOnlyTheNextStartAndOnlyIfThatHasNoArguments)
{
    test::TemporaryRoot const root;
    QStringList const bare{"Portavo"};
    QStringList const saved{"Portavo", "--robotRpc"};
    QStringList const other{"Portavo", "--robotQml"};

    CommandLineArgumentsCache::save(saved);
    EXPECT_EQ(CommandLineArgumentsCache::restore(bare), saved);
    // The first restore used up what was saved, so the second start gets its own arguments back.
    EXPECT_EQ(CommandLineArgumentsCache::restore(bare), bare);

    CommandLineArgumentsCache::save(saved);
    EXPECT_EQ(CommandLineArgumentsCache::restore(other), other);
}

} // namespace
} // namespace qv::cloud::client
