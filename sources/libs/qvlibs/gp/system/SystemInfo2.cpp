/*
 * Fills the static members of `SystemInfo2` from the platform's system facts, converting units and
 * names on the way. Each retrieve function stands alone, can run in any order and overwrites its
 * earlier results when repeated. The two text functions depend on no retrieval: they look an
 * enumerator up in a fixed table.
 */
#include "libs/qvlibs/gp/system/SystemInfo2.h"

#include "libs/qvlibs/gp/text/StringUtil.h"
#include "platform/SystemFacts.h"

#include <array>

namespace QV::GP {
namespace {

using qv::platform::systemFacts;

constexpr std::uint64_t kHertzPerMegahertz = 1'000'000;
constexpr char kUnknown[] = "unknown";

/// The first text stands for every value that the table lacks.
template <std::size_t count, typename Enumeration>
std::string const& textOf(std::array<std::string, count> const& texts, Enumeration value)
{
    // A negative value converts to a huge index and so also gets the first text.
    auto const index = static_cast<std::size_t>(value);
    return texts[index < count ? index : 0];
}

// Only the two 64-bit machine names are recognised; any other, an empty one included, gives
// `Unknown`.
SystemInfo2::OSTargetISA toTargetISA(std::string const& machine)
{
    if (machine == "x86_64") {
        return SystemInfo2::OSTargetISA::x64;
    }
    return machine == "arm64" ? SystemInfo2::OSTargetISA::armv8 : SystemInfo2::OSTargetISA::Unknown;
}

} // namespace

void SystemInfo2::retrieveOSInfo()
{
    auto const system = systemFacts().operatingSystem;
    s_osVersion = {system.majorVersion, system.minorVersion, system.patchVersion};
    s_osTargetISA = toTargetISA(system.machine);
}

void SystemInfo2::retrieveDeviceInfo()
{
    s_calledRetrieveDeviceInfo = true;
    auto const model = systemFacts().modelIdentifier;
    s_modelIdentifier = model.empty() ? kUnknown : model;
    // The type is judged by the identifier alone: "MacBookAir10,1" contains "Book" and gives
    // `Laptop`, while an empty identifier gives `Desktop`.
    s_deviceType = model.find("Book") != std::string::npos ? DeviceType::Laptop : DeviceType::Desktop;
}

void SystemInfo2::retrieveCPUInfo()
{
    s_calledRetrieveCPUInfo = true;
    auto const processor = systemFacts().processor;
    s_numPhysicalCores = processor.physicalCores;
    s_numLogicalCores = processor.logicalCores;
    // 16 cores at 8 per package make 2 packages. A count of 0 cores per package would divide by
    // zero, so it yields 1.
    s_numProcessorPacks = processor.coresPerPackage > 0 ? processor.physicalCores / processor.coresPerPackage : 1;
    // Divided before narrowing, because 3,200,000,000 Hz would still fit 32 bits but 5,000,000,000
    // would not; the results are 3200 and 5000.
    s_processorSpeed = static_cast<std::uint32_t>(processor.maximumHertz / kHertzPerMegahertz);
    s_processorName = processor.name;
    StringUtil::trimWhitespace(s_processorName, /*lineBreaks=*/true, /*tabs=*/true, /*start=*/true, /*end=*/false);
}

void SystemInfo2::retrieveHWInfo()
{
    s_calledRetrieveHWInfo = true;
    s_szSystemMemory = systemFacts().memoryBytes;
}

void SystemInfo2::retrieveGPUInfo()
{
    // Without clearing, a second call would list each device twice.
    s_gpuNames.clear();
    s_gpuMemorySizes.clear();
    auto const graphics = systemFacts().graphics;
    for (auto const& device : graphics.devices) {
        s_gpuNames.push_back(device.name);
        s_gpuMemorySizes.push_back(device.memoryBytes);
    }
}

void SystemInfo2::retrieveOpenGLInfo()
{
    auto const graphics = systemFacts().graphics;
    s_openGLVersion = {graphics.openGlMajorVersion, graphics.openGlMinorVersion};
}

std::string const& SystemInfo2::getDeviceTypeString(DeviceType type)
{
    // The texts stand in the order of the enumerators' numbers. The table is static because the
    // caller receives a reference into it.
    static std::array<std::string, 4> const texts{kUnknown, "Desktop", "Laptop", "Mobile"};
    return textOf(texts, type);
}

std::string const& SystemInfo2::getOSTargetISAString(OSTargetISA isa)
{
    static std::array<std::string, 5> const texts{kUnknown, "ia32", "x64", "armv7", "armv8"};
    return textOf(texts, isa);
}

} // namespace QV::GP
