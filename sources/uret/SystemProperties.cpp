#include "uret/SystemProperties.h"

#include "libs/qvlibs/gp/Application.h"
#include "libs/qvlibs/gp/system/SystemInfo2.h"
#include "libs/qvlibs/gp/system/VolumeManager.h"
#include "uret/Constants.h"
#include "uret/EnumText.h"
#include "uret/Identity.h"
#include "uret/Units.h"
#include "uret/config/Configuration.h"
#include "uret/queue/EventQueueManager.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace qv::uret {
namespace {

namespace property = constants::property;
namespace value = constants::value;
using QV::GP::SystemInfo2;

constexpr auto libraryVersion = commons::toVersionNumberFromBoostVersion(10300004);
constexpr unsigned libraryVersionComponents = 3;
constexpr double kibPerGiB = 1024.0 * 1024.0;

constexpr std::array flavourTexts{value::flavour_productive, value::flavour_beta, value::flavour_test,
                                  value::flavour_demo};

/// The service has always been sent these numbers as signed ones.
Value integer(std::uint64_t number)
{
    return static_cast<std::int64_t>(number);
}

/// A new number for every run, so that the service can tell the runs of one user apart.
std::uint32_t newSessionNumber()
{
    std::uint32_t number = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&number), sizeof number) != 1) {
        throw std::runtime_error("No random bytes for the session's number");
    }
    return number;
}

Value unixTime(void* /*tag*/)
{
    auto const sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::int64_t{std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count()};
}

ValueMap describeRun()
{
    auto const identity = ident::generateTrackingUserId();
    return {
        {property::hashing, identity.source},
        {property::distinct_id, identity.distinctId},
        {property::session_id, integer(newSessionNumber())},
        {property::uret_version, commons::toString(libraryVersion, libraryVersionComponents)},
        {property::uret_machine_id, cfg::acquireUUID("uret-machine-id")},
    };
}

ValueMap describeApplication(commons::VersionNumber const& version, ApplicationFlavour flavour)
{
    return {
        {property::app_name, std::string(QV::GP::Application::s_pAppName)},
        {property::app_version_major, integer(version.major)},
        {property::app_version_minor, integer(version.minor)},
        {property::app_version_micro, integer(version.micro)},
        {property::app_version_build, integer(version.build)},
        {property::app_flavour, enumText(flavour, flavourTexts)},
        {property::app_architecture, value::arch_x64},
    };
}

ValueMap describeOperatingSystem()
{
    if (commons::isNull(SystemInfo2::s_osVersion)) {
        SystemInfo2::retrieveOSInfo();
    }
    return {
        {property::os_name, value::os_osx},
        {property::os_version_major, integer(SystemInfo2::s_osVersion.major)},
        {property::os_version_minor, integer(SystemInfo2::s_osVersion.minor)},
        {property::os_version_micro, integer(SystemInfo2::s_osVersion.micro)},
        {property::os_version_build, integer(SystemInfo2::s_osVersion.build)},
        {property::os_architecture, SystemInfo2::getOSTargetISAString(SystemInfo2::s_osTargetISA)},
    };
}

ValueMap describeHardware()
{
    if (!SystemInfo2::s_calledRetrieveDeviceInfo) {
        SystemInfo2::retrieveDeviceInfo();
    }
    if (!SystemInfo2::s_calledRetrieveCPUInfo) {
        SystemInfo2::retrieveCPUInfo();
    }
    if (!SystemInfo2::s_calledRetrieveHWInfo) {
        SystemInfo2::retrieveHWInfo();
    }
    return {
        {property::device_type, SystemInfo2::getDeviceTypeString(SystemInfo2::s_deviceType)},
        {property::model_id, SystemInfo2::s_modelIdentifier},
        {property::cpu_name, SystemInfo2::s_processorName},
        {property::cpu_speed, integer(SystemInfo2::s_processorSpeed)},
        {property::cpu_packs, integer(SystemInfo2::s_numProcessorPacks)},
        {property::cpu_physical_cores, integer(SystemInfo2::s_numPhysicalCores)},
        {property::cpu_logical_cores, integer(SystemInfo2::s_numLogicalCores)},
        {property::ram_size, integer(toMiB(SystemInfo2::s_szSystemMemory))},
    };
}

ValueMap describeGraphics()
{
    if (SystemInfo2::s_gpuNames.empty()) {
        SystemInfo2::retrieveGPUInfo();
    }
    if (commons::isNull(SystemInfo2::s_openGLVersion)) {
        SystemInfo2::retrieveOpenGLInfo();
    }

    ValueList memorySizes;
    for (auto const bytes : SystemInfo2::s_gpuMemorySizes) {
        memorySizes.push_back(integer(toMiB(bytes)));
    }
    return {
        {property::gpu_count, integer(SystemInfo2::s_gpuNames.size())},
        {property::gpu_names, ValueList(SystemInfo2::s_gpuNames.begin(), SystemInfo2::s_gpuNames.end())},
        {property::gpu_memory_sizes, std::move(memorySizes)},
        {property::opengl_version_major, integer(SystemInfo2::s_openGLVersion.major)},
        {property::opengl_version_minor, integer(SystemInfo2::s_openGLVersion.minor)},
    };
}

ValueMap describeFixedDisks()
{
    using QV::GP::VolumeInfo;
    using QV::GP::VolumeManager;

    std::uint64_t count = 0;
    std::uint64_t freeKiB = 0;
    std::uint64_t totalKiB = 0;
    auto const volumeCount = VolumeManager::getNumVolumes();
    for (unsigned index = 0; index < volumeCount; ++index) {
        VolumeInfo volume;
        if (VolumeManager::getVolumeInfo(index, volume) && volume.kind == VolumeInfo::eKindFixed) {
            ++count;
            freeKiB += volume.getFreeSpace();
            totalKiB += volume.getTotalSpace();
        }
    }
    return {
        {property::disk_count, integer(count)},
        {property::disk_free, static_cast<double>(freeKiB) / kibPerGiB},
        {property::disk_total, static_cast<double>(totalKiB) / kibPerGiB},
    };
}

} // namespace

void addGpSuperProperties(EventQueueManager& queue, commons::VersionNumber const& version, ApplicationFlavour flavour)
{
    queue.addDynSuperProperty(property::time, unixTime);
    for (auto const& group : {describeRun(), describeApplication(version, flavour), describeOperatingSystem(),
                              describeHardware(), describeGraphics(), describeFixedDisks()}) {
        for (auto const& [name, fact] : group) {
            queue.addSuperProperty(name, fact);
        }
    }
}

} // namespace qv::uret
