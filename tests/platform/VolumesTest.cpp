#include "platform/Volumes.h"

#include "platform/VolumeWatcher.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <boost/filesystem/operations.hpp>
#include <fcntl.h>
#include <gmock/gmock.h>

#include <atomic>
#include <mutex>

namespace qv::platform {
namespace {

namespace fs = boost::filesystem;
using testing::ElementsAre;
using testing::FieldsAre;

struct Volumes : testing::Test
{
    void record(std::string const& what, fs::path const& volume)
    {
        std::scoped_lock const lock(mutex);
        events.push_back(what + ' ' + volume.lexically_relative(root / "Volumes").string());
    }

    /// Those since the last call, once there are at least `count`.
    std::vector<std::string> nextEvents(std::size_t count)
    {
        EXPECT_TRUE(test::waitUntil([&] {
            std::scoped_lock const lock(mutex);
            return events.size() >= count;
        }));
        std::scoped_lock const lock(mutex);
        return std::exchange(events, {});
    }

    VolumeWatcher watch()
    {
        return VolumeWatcher({
            .mounted = [this](fs::path const& volume) { record("mounted", volume); },
            .unmounted = [this](fs::path const& volume) { record("unmounted", volume); },
            .ejectRequested = [this](fs::path const& volume) -> std::optional<std::string> {
                record("asked", volume);
                return locked ? std::optional("In use.") : std::nullopt;
            },
        });
    }

    test::TemporaryRoot root;
    std::mutex mutex;
    std::vector<std::string> events;
    std::atomic<bool> locked = true;
};

TEST_F(Volumes, AreTheBootVolumeAndTheVisibleFolders)
{
    for (auto const* file : {"Volumes/B/x", "Volumes/A a/x", "Volumes/.staging/x", "Volumes/file"}) {
        test::writeFile(root / file, "");
    }
    EXPECT_THAT(mountedVolumes(), ElementsAre(FieldsAre("System", "/", VolumeKind::Fixed),
                                              FieldsAre("A a", root / "Volumes/A a", VolumeKind::Removable),
                                              FieldsAre("B", root / "Volumes/B", VolumeKind::Removable)));
    EXPECT_EQ(volumeSpace(root.path()).value().totalBytes, fs::space(root.path()).capacity);
    EXPECT_FALSE(volumeSpace(root / "missing"));
}

TEST_F(Volumes, AreReportedAsTheyComeAreFilledAndGo)
{
    auto const watcher = watch();

    test::writeFile(root / "Volumes/file", "");
    test::writeFile(root / "Volumes/.staging/medium.pmd", "");
    fs::rename(root / "Volumes/.staging", root / "Volumes/Disc 1");
    EXPECT_THAT(nextEvents(1), ElementsAre("mounted Disc 1"));

    test::writeFile(root / "Volumes/Disc 1/late.pmd", "");
    EXPECT_THAT(nextEvents(1), ElementsAre("mounted Disc 1"));

    fs::remove(root / "Volumes/file");
    fs::remove_all(root / "Volumes/Disc 1");
    EXPECT_THAT(nextEvents(1), ElementsAre("unmounted Disc 1"));
}

TEST_F(Volumes, AWatcherCanRefuseAnEjectAlsoFromAnotherProcess)
{
    test::writeFile(root / "Volumes/Disc/medium.pmd", "descriptor");
    auto const watcher = watch();

    EXPECT_THAT(ejectVolume(root / "Volumes/Disc"), FieldsAre(false, "In use."));
    EXPECT_FALSE(ejectVolume("/").ejected);
    EXPECT_THAT(nextEvents(1), ElementsAre("asked Disc"));
    EXPECT_TRUE(exists(root / "Volumes/Disc/medium.pmd"));

    locked = false;
    EXPECT_EQ(std::system("'" PROGRAM_STANDIN_SYSTEM "' eject Disc"), 0);
    EXPECT_THAT(nextEvents(2), ElementsAre("asked Disc", "unmounted Disc"));
    EXPECT_EQ(test::readFile(root / "var/ejected/Disc/medium.pmd"), "descriptor");
}

/// Where owners and links are kept, the trust rule judges the folders; on the other kinds nothing of that is there.
TEST(FileSystemKinds, AllButFatAndExFatKeepOwnersAndLinks)
{
    for (auto const kind : {FileSystemKind::Other, FileSystemKind::Apfs, FileSystemKind::Hfs, FileSystemKind::Ntfs,
                            FileSystemKind::Smb, FileSystemKind::Udf}) {
        EXPECT_TRUE(keepsOwnersAndLinks(kind)) << static_cast<int>(kind);
    }
    EXPECT_FALSE(keepsOwnersAndLinks(FileSystemKind::MsDos));
    EXPECT_FALSE(keepsOwnersAndLinks(FileSystemKind::ExFat));

    // The disks that the tests run on, as the kernel names them.
    test::TemporaryRoot const root;
    for (auto const& onIt : {root.path(), fs::path("/dev/shm"), fs::path("/proc")}) {
        SCOPED_TRACE(onIt.string());
        auto const folder = FileDescriptor::open(onIt, O_RDONLY | O_DIRECTORY);
        ASSERT_TRUE(folder);
        EXPECT_EQ(fileSystemKind(folder), FileSystemKind::Other);
        EXPECT_EQ(fileSystemKind(onIt), FileSystemKind::Other);
    }
    EXPECT_EQ(fileSystemKind(FileDescriptor()), FileSystemKind::Other);
}

} // namespace
} // namespace qv::platform
