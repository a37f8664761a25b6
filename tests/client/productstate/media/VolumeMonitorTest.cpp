/*
 * Runs the real volume monitor on folders below a temporary root, where a volume holds a medium
 * once it has a valid descriptor file. Arrivals and removals are kept as short strings in the
 * order they are signalled, and takeReports hands them over and empties the list. Some tests let
 * the started monitor notice changes by itself, others call checkAllVolumes to look at a known
 * moment. The later tests also go through the platform's eject, which the monitor can refuse.
 */
#include "client/productstate/media/VolumeMonitor.h"

#include "platform/VolumeWatcher.h"
#include "standins/catalogue/Medium.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/qt/Events.h"

#include <QFileInfo>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

namespace fs = boost::filesystem;
using namespace testing;

class VolumeMonitorTest : public Test
{
protected:
    VolumeMonitorTest()
    {
        QObject::connect(&monitor, &IVolumeMonitor::mediaConnected, [this](auto const& info) { note('+', info); });
        QObject::connect(&monitor, &IVolumeMonitor::mediaRemoved, [this](auto const& info) { note('-', info); });
    }

    // Turns a signal into its sign and the last part of the volume's path, so an arrival at
    // Volumes/Early becomes +Early.
    void note(char sign, MediaDescriptorInfo const& info)
    {
        reports.push_back(sign + QFileInfo(info.volumePath).fileName().toStdString());
    }

    fs::path volume(std::string const& name) const { return root / "Volumes" / name; }
    QString volumePath(std::string const& name) const { return QString::fromStdString(volume(name).string()); }

    // Writes a descriptor with a new random UPID at each call, so mounting the same name again
    // gives the volume a different medium file.
    void mount(std::string const& name)
    {
        test::writeFile(volume(name) / "medium.pmd",
                        standins::catalogue::mediumDescriptor(commons::randomUPID(), {}, {}));
    }

    /// Takes the reports so far, once there are at least `count`.
    std::vector<std::string> takeReports(std::size_t count)
    {
        // A wait that runs out fails the test here, but the reports so far are still returned and
        // compared, which shows what was missing.
        EXPECT_TRUE(test::processEventsUntil([&] { return reports.size() >= count; }));
        return std::exchange(reports, {});
    }

    test::TemporaryRoot root;
    std::vector<std::string> reports;
    VolumeMonitor monitor{std::chrono::milliseconds{1}};
};

TEST_F(VolumeMonitorTest, ReportsEachMediumOnceAsItComesAndGoes)
{
    mount("Early");
    test::writeFile(volume("Damaged") / "medium.pmd", "not a descriptor at all");
    test::writeFile(volume("Plain") / "photo.png", "");

    monitor.start();
    // A second start must not report the same medium twice.
    monitor.start();
    EXPECT_EQ(monitor.count(), 1);
    EXPECT_THAT(takeReports(1), ElementsAre("+Early"));

    // The descriptor of a volume already reported is written anew, with another UPID. Only the new
    // volume may be reported after that.
    mount("Early");
    mount("Läte");
    EXPECT_THAT(takeReports(1), ElementsAre("+Läte"));

    // Goes first, so that a removal wrongly reported for a volume without a medium would show up
    // before the real one.
    fs::remove_all(volume("Plain"));
    fs::remove_all(volume("Early"));
    EXPECT_THAT(takeReports(1), ElementsAre("-Early"));
    EXPECT_EQ(monitor.count(), 1);
}

TEST_F(VolumeMonitorTest, ACheckNoticesVanishedMediaAndAResetMakesItReportAnew)
{
    for (auto const* name : {"Emptied", "Kept", "Pulled"}) {
        mount(name);
    }
    monitor.checkAllVolumes();
    EXPECT_THAT(takeReports(3), ElementsAre("+Emptied", "+Kept", "+Pulled"));

    // The volume itself stays and only its descriptor goes. That counts as a removal just like the
    // vanished folder below.
    fs::remove(volume("Emptied") / "medium.pmd");
    fs::remove_all(volume("Pulled"));
    monitor.checkAllVolumes();
    EXPECT_THAT(takeReports(2), ElementsAre("-Emptied", "-Pulled"));

    // Forgets the media without reporting them as removed: the next list holds only the new
    // arrival of Kept.
    monitor.reset();
    EXPECT_EQ(monitor.count(), 0);
    monitor.checkAllVolumes();
    EXPECT_THAT(takeReports(1), ElementsAre("+Kept"));
}

TEST_F(VolumeMonitorTest, ARemovalDoesNotOvertakeAnArrivalThatAnotherThreadFound)
{
    mount("Drive");
    // Joined before the folder goes, so the other thread has surely seen the medium. Its report
    // may still be waiting for this thread's event loop when the removal is found here, and has to
    // come out first all the same.
    std::thread([&] { monitor.checkAllVolumes(); }).join();
    fs::remove_all(volume("Drive"));
    monitor.checkAllVolumes();

    EXPECT_THAT(takeReports(2), ElementsAre("+Drive", "-Drive"));
}

TEST_F(VolumeMonitorTest, RefusesToEjectAMediumUntilItIsUnlocked)
{
    mount("Drive");
    fs::create_directories(volume("Plain"));
    monitor.start();

    EXPECT_EQ(platform::ejectVolume(volume("Drive")).reason, "Volume is currently in use.");
    // Locking a volume that holds no medium has no effect, so it can still be ejected, and the
    // count stays at the one real medium.
    monitor.lockVolume(volumePath("Plain"));
    EXPECT_TRUE(platform::ejectVolume(volume("Plain")).ejected);
    EXPECT_EQ(monitor.count(), 1);

    // Once unlocked, the medium can be ejected, and its removal is reported without a further
    // check by the test.
    monitor.unlockVolume(volumePath("Drive"));
    EXPECT_TRUE(platform::ejectVolume(volume("Drive")).ejected);
    EXPECT_THAT(takeReports(2), ElementsAre("+Drive", "-Drive"));
}

TEST_F(VolumeMonitorTest, LooksAgainAfterARefusedEject)
{
    mount("Forced");
    mount("Stays");
    monitor.start();

    EXPECT_FALSE(platform::ejectVolume(volume("Stays")).ejected);
    EXPECT_FALSE(platform::ejectVolume(volume("Forced")).ejected);
    // Goes only after the refusals, as when a volume is taken away by force. The monitor has to
    // look again by itself, since nothing here asks it to, and must leave Stays alone.
    fs::remove(volume("Forced") / "medium.pmd");

    EXPECT_THAT(takeReports(3), ElementsAre("+Forced", "+Stays", "-Forced"));
}

} // namespace
} // namespace qv::cloud::client
