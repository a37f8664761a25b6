/*
 * Checks the facts about the machine, the volumes, the application name and the thread names. The
 * system facts are replaced by invented ones, the retrieve functions turn them into static
 * members, and the checks read those. The volume list is built from a TemporaryRoot, except for
 * the size of the boot volume, which comes from the real disk.
 */
#include "libs/qvlibs/gp/Application.h"
#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "libs/qvlibs/gp/system/SystemInfo2.h"
#include "libs/qvlibs/gp/system/Thread.h"
#include "libs/qvlibs/gp/system/VolumeManager.h"
#include "platform/SystemFacts.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

namespace QV::GP {
namespace {

TEST(SystemInfo, DerivesItsFactsFromThePlatform)
{
    // The replacement must be in place before init and the retrieve calls, which read the facts.
    qv::platform::overrideSystemFacts(qv::platform::SystemFacts{
        .operatingSystem = {11, 2, 3, "arm64"},
        .modelIdentifier = "NoteBook7,1",
        .processor = {"  Fast ", 2'400'999'999, 16, 32, 8},
        .memoryBytes = 0,
        .graphics = {},
    });
    init();
    SystemInfo2::retrieveOSInfo();
    SystemInfo2::retrieveDeviceInfo();
    SystemInfo2::retrieveCPUInfo();
    // The static members keep what was retrieved, so the replacement can end before the checks.
    qv::platform::overrideSystemFacts(std::nullopt);

    EXPECT_EQ(std::pair(SystemInfo::s_uMajorVersion, SystemInfo::s_uMinorVersion), std::pair(11U, 2U));
    // The version has three parts; asking for four fills the last with 0.
    EXPECT_EQ(toString(SystemInfo2::s_osVersion, 4), "11.2.3.0");
    EXPECT_EQ(SystemInfo2::getOSTargetISAString(SystemInfo2::s_osTargetISA), "armv8");
    EXPECT_EQ(SystemInfo2::getDeviceTypeString(SystemInfo2::s_deviceType), "Laptop");
    // A value without a name of its own gives a text and not a failure.
    EXPECT_EQ(SystemInfo2::getDeviceTypeString(SystemInfo2::DeviceType{4}), "unknown");
    // Leading blanks go, but the trailing one stays.
    EXPECT_EQ(SystemInfo2::s_processorName, "Fast ");
    // The speed is cut to whole megahertz, not rounded: 2,400,999,999 Hz gives 2400, not 2401.
    EXPECT_EQ(SystemInfo2::s_processorSpeed, 2400);
    EXPECT_EQ(SystemInfo2::s_numProcessorPacks, 2);
}

TEST(VolumeManager, ListsTheBootVolumeAsTheOnlyFixedOne)
{
    qv::test::TemporaryRoot const root;
    create_directories(root / "Volumes/Disc");
    // Index 0 is the boot volume, and the folder below "Volumes" adds index 1.
    ASSERT_EQ(VolumeManager::getNumVolumes(), 2);

    VolumeInfo volume;
    ASSERT_TRUE(VolumeManager::getVolumeInfo(0, volume));
    EXPECT_EQ(volume.kind, VolumeInfo::eKindFixed);
    // The capacity is in bytes and getTotalSpace counts units of 1024.
    EXPECT_EQ(volume.getTotalSpace(), boost::filesystem::space("/").capacity / 1024);
    ASSERT_TRUE(VolumeManager::getVolumeInfo(1, volume));
    // An index past the end fails and leaves the volume as the call before filled it, so the
    // checks below still see "Disc".
    EXPECT_FALSE(VolumeManager::getVolumeInfo(2, volume));
    EXPECT_EQ(volume.name, "Disc");
    EXPECT_EQ(volume.kind, VolumeInfo::eKindRemovable);
}

TEST(Application, CutsALongName)
{
    Application::setName(std::string(300, 'x').c_str());
    EXPECT_EQ(Application::s_pAppName, std::string(256, 'x'));
    // A shorter name after the long one shows that it is terminated anew and no 'x' shows behind
    // it.
    Application::setName("Portavo");
    EXPECT_STREQ(Application::s_pAppName, "Portavo");
}

TEST(Thread, ARefusedNameThrows)
{
    // This name has 24 characters, more than the 15 that Linux stores for a thread, and is still
    // accepted.
    EXPECT_NO_THROW(qv::this_thread::set_name("FY3 TaskScheduler Worker"));
    EXPECT_THAT([] { qv::this_thread::set_name(std::string(64, 'x')); },
                testing::ThrowsMessage<std::invalid_argument>(testing::StrEq("Thread name is too long.")));
}

} // namespace
} // namespace QV::GP
