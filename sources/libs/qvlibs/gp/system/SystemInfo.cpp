/*
 * Copies the operating system's major and minor version into static members, which are 0 until
 * `init` first runs.
 */
#include "libs/qvlibs/gp/system/SystemInfo.h"

#include "platform/SystemFacts.h"

namespace QV::GP {

unsigned SystemInfo::s_uMajorVersion = 0;
unsigned SystemInfo::s_uMinorVersion = 0;

void SystemInfo::init()
{
    auto const system = qv::platform::systemFacts().operatingSystem;
    s_uMajorVersion = system.majorVersion;
    s_uMinorVersion = system.minorVersion;
}

} // namespace QV::GP
