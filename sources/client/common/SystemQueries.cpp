/*
 * Answers from the platform's system facts and a shared bundle list, keeping no state here; the
 * 32-bit check builds on the version query.
 */
#include "client/common/SystemQueries.h"

#include "libs/commons/CatalogueConstants.h"
#include "platform/SystemFacts.h"

#include <algorithm>

namespace qv::cloud::client {

commons::VersionNumber osVersionAsVersionNumber()
{
    auto const system = platform::systemFacts().operatingSystem;
    return {system.majorVersion, system.minorVersion, system.patchVersion};
}

bool isOnly64BitSupportingOSX()
{
    // 10.15 gives true; 10.14 gives false, and so does 11.0, since the major must match.
    constexpr commons::VersionNumber lastWith32Bit{10, 14};
    auto const version = osVersionAsVersionNumber();
    return version.major == lastWith32Bit.major && version.minor > lastWith32Bit.minor;
}

int isRunningInRosettaMode()
{
    return platform::systemFacts().operatingSystem.processTranslated ? 1 : 0;
}

bool upidInOsx1015HddWorkaroundWhitelist(commons::UPID const& bundle)
{
    // Looks only for the bundle; the running system's version is not checked here.
    auto const& bundles = commons::s_osx1015HddWorkaroundBundles;
    return std::ranges::find(bundles, bundle) != bundles.end();
}

} // namespace qv::cloud::client
