/*
 * Holds one process-wide set of machine facts in static members that callers read directly. Until
 * the matching retrieve function has run, they hold zeros, empty values or `Unknown`. Nothing
 * refreshes them on its own, so they show the machine as it was at the last retrieval.
 */
#pragma once

#include "libs/commons/VersionNumber.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QV::GP {

/// Facts about the machine, gathered on demand: each `retrieve` function fills the members listed below it. There is no
/// lock; one thread gathers and reads them.
class SystemInfo2 final
{
public:
    // The numbers are indices into the text table of `getDeviceTypeString`. A new enumerator needs
    // its text at the same position, or it reads as unknown.
    enum class DeviceType
    {
        Unknown = 0,
        Desktop = 1,
        Laptop = 2,
        Mobile = 3,
    };

    // These numbers index the table of `getOSTargetISAString` in the same way, so they must stay
    // consecutive from 0.
    enum class OSTargetISA
    {
        Unknown = 0,
        ia32 = 1,
        x64 = 2,
        armv7 = 3,
        armv8 = 4,
    };

    SystemInfo2() = delete;

    static void retrieveOSInfo();
    static inline qv::commons::VersionNumber s_osVersion;
    static inline OSTargetISA s_osTargetISA = OSTargetISA::Unknown;

    static void retrieveDeviceInfo();
    // Set as soon as retrieval starts, so a caller can tell a default from a gathered value.
    static inline bool s_calledRetrieveDeviceInfo = false;
    static inline std::string s_modelIdentifier;
    static inline DeviceType s_deviceType = DeviceType::Unknown;

    static void retrieveCPUInfo();
    static inline bool s_calledRetrieveCPUInfo = false;
    static inline unsigned s_numPhysicalCores = 0;
    static inline unsigned s_numLogicalCores = 0;
    static inline unsigned s_numProcessorPacks = 0;
    static inline std::string s_processorName;
    static inline std::uint32_t s_processorSpeed = 0; ///< In megahertz.

    static void retrieveHWInfo();
    static inline bool s_calledRetrieveHWInfo = false;
    static inline std::uint64_t s_szSystemMemory = 0; ///< In bytes.

    static void retrieveGPUInfo();
    // Runs parallel to `s_gpuMemorySizes`: the same index in both describes one device.
    static inline std::vector<std::string> s_gpuNames;
    static inline std::vector<std::uint64_t> s_gpuMemorySizes; ///< In bytes.

    static void retrieveOpenGLInfo();
    static inline qv::commons::VersionNumber s_openGLVersion;

    [[nodiscard]] static std::string const& getDeviceTypeString(DeviceType type);
    [[nodiscard]] static std::string const& getOSTargetISAString(OSTargetISA isa);
};

} // namespace QV::GP
