/*
 * Holds a condition made of plug-in targets, a product version window, a platform and one OS
 * version window for each platform. It is read from XML attributes, tested against the running
 * system and ranked by how specific it is. Only the Mac window takes part in the test and the
 * ranking; the others are merely kept. The setters adjust a window as they go, so the order in
 * which attributes are applied affects the result.
 */
#include "productdb/database/conditions/TargetInfo.h"

#include "libs/qvlibs/qvxml/Node.h"
#include "productdb/common/NameTable.h"
#include "productdb/database/conditions/XML.h"
#include "productdb/database/conditions/XMLValues.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <algorithm>
#include <bit>
#include <locale>
#include <string>
#include <vector>

namespace QV::FY3 {
namespace {

/// The first name of a platform is the one that is written.
constexpr PA::NameTable<TargetInfo::ePlatform, 5> collPlatforms{{
    {"Win", TargetInfo::ePlatformWin},
    {"PC", TargetInfo::ePlatformWin},
    {"Mac", TargetInfo::ePlatformMac},
    {"HalvexOS", TargetInfo::ePlatformHalvexOS},
    {"Linux", TargetInfo::ePlatformLinux},
}};

// Pairs an XML attribute with the setter that takes its text.
struct tAttribute
{
    char const* name;
    void (TargetInfo::*set)(std::string_view);
};

/// In the order in which they are applied.
constexpr std::array collAttributes{
    tAttribute{"minVersion", &TargetInfo::setMinVersion},
    tAttribute{"maxVersion", &TargetInfo::setMaxVersion},
    tAttribute{"platform", &TargetInfo::setPlatform},
    tAttribute{"minOSVersionWin", &TargetInfo::setMinOSVersionWin},
    tAttribute{"maxOSVersionWin", &TargetInfo::setMaxOSVersionWin},
    tAttribute{"minOSVersionMac", &TargetInfo::setMinOSVersionMac},
    tAttribute{"maxOSVersionMac", &TargetInfo::setMaxOSVersionMac},
    tAttribute{"minOSVersionHalvexOS", &TargetInfo::setMinOSVersionHalvexOS},
    tAttribute{"maxOSVersionHalvexOS", &TargetInfo::setMaxOSVersionHalvexOS},
    tAttribute{"minOSVersionLinux", &TargetInfo::setMinOSVersionLinux},
    tAttribute{"maxOSVersionLinux", &TargetInfo::setMaxOSVersionLinux},
};

/// Leaving out VST3 does not make a condition more specific.
constexpr unsigned int kCountedTargets = PA::eTargetVST3 - 1;

std::string targetNames(unsigned int targets)
{
    std::string names;
    // Visits one bit at a time, from the lowest target up. The names are joined by spaces, one of
    // the separators at which `addTarget` splits.
    for (unsigned int target = PA::eTargetStandalone; target <= PA::eTargetVST3; target <<= 1) {
        if ((targets & target) != 0) {
            names.append(names.empty() ? "" : " ").append(PA::translateTarget(static_cast<PA::eTarget>(target)));
        }
    }
    return names;
}

} // namespace

// The bound set last wins and pulls the other along: with a maximum of 5.0, a minimum of 7.0 makes
// both 7.0. A null maximum means no upper limit and is left alone.
void TargetInfo::tWindow::setMinimum(VersionNumber const& version)
{
    minimum = version;
    if (!isNull(maximum) && minimum > maximum) {
        maximum = minimum;
    }
}

void TargetInfo::tWindow::setMaximum(VersionNumber const& version)
{
    maximum = version;
    // A null maximum lifts the upper limit and must not drag the minimum down to null.
    if (!isNull(maximum) && minimum > maximum) {
        minimum = maximum;
    }
}

bool TargetInfo::tWindow::contains(VersionNumber const& version) const
{
    // Both ends belong to the window: 2.0 to 3.0 contains 2.0 and 3.0, but not 3.1.
    return version >= minimum && (isNull(maximum) || version <= maximum);
}

std::uint32_t TargetInfo::tWindow::countBounds() const
{
    return (isNull(minimum) ? 0U : 1U) + (isNull(maximum) ? 0U : 1U);
}

// Takes the windows as given, without the adjustment that the setters make. Their order in the
// array must be Win, Mac, HalvexOS, Linux, because `setOSVersion` finds a window by its platform's
// distance from `ePlatformWin`. The running OS version is read once, here.
TargetInfo::TargetInfo(unsigned int targets, VersionNumber const& minVersion, VersionNumber const& maxVersion,
                       ePlatform platform, VersionNumber const& minWin, VersionNumber const& maxWin,
                       VersionNumber const& minMac, VersionNumber const& maxMac, VersionNumber const& minHalvexOS,
                       VersionNumber const& maxHalvexOS, VersionNumber const& minLinux, VersionNumber const& maxLinux)
    : m_targets(targets)
    , m_versions{minVersion, maxVersion}
    , m_platform(platform)
    , m_osVersions{{{minWin, maxWin}, {minMac, maxMac}, {minHalvexOS, maxHalvexOS}, {minLinux, maxLinux}}}
    , m_runningOSVersion(getRunningOSVersion())
{
}

bool TargetInfo::isDefault() const
{
    // Bounds for any platform count here, even those that `doesApply` does not look at.
    auto const isUnbounded = [](tWindow const& window) { return window.countBounds() == 0; };
    return m_targets == PA::eTargetAll && m_platform == ePlatformAny && isUnbounded(m_versions)
           && std::ranges::all_of(m_osVersions, isUnbounded);
}

bool TargetInfo::doesApply(unsigned int targets, VersionNumber const& version) const
{
    // One shared target is enough; an empty set of targets matches nothing.
    return doesApplyPlatform() && (targets & m_targets) != 0 && m_versions.contains(version);
}

bool TargetInfo::doesApplyPlatform() const
{
    // The Mac window is tested even if no platform is named, so OS bounds work without a
    // `platform` attribute.
    return (m_platform == ePlatformAny || m_platform == ePlatformMac)
           && osWindow(ePlatformMac).contains(m_runningOSVersion);
}

std::uint32_t TargetInfo::getSpecificity() const
{
    // Counts the cleared bits below VST3. Two excluded targets, a minimum version and both Mac OS
    // bounds give 2 + 1 + 2 = 5.
    auto const excludedTargets = static_cast<std::uint32_t>(std::popcount(~m_targets & kCountedTargets));
    return excludedTargets + m_versions.countBounds() + osWindow(ePlatformMac).countBounds();
}

void TargetInfo::addTarget(std::string_view names)
{
    std::vector<std::string> tokens;
    // Every space or punctuation mark separates, and neighbours are not merged: "A, B" gives "A",
    // an empty token and "B". The classic locale keeps this independent of the process's locale.
    boost::split(tokens, names,
                 boost::is_classified(std::ctype_base::space | std::ctype_base::punct, std::locale::classic()));
    for (auto const& token : tokens) {
        // Only adds to the set, so a caller that wants to replace it has to clear it first.
        m_targets |= PA::translateTarget(token);
    }
}

void TargetInfo::setPlatform(std::string_view name)
{
    // An unknown name counts as no platform at all and replaces an earlier choice.
    m_platform = PA::findValueIgnoringCase(collPlatforms, name).value_or(ePlatformAny);
}

void TargetInfo::setMinVersion(std::string_view text)
{
    m_versions.setMinimum(parseVersion(text));
}

void TargetInfo::setMaxVersion(std::string_view text)
{
    m_versions.setMaximum(parseVersion(text));
}

void TargetInfo::setMinOSVersion(std::string_view text, ePlatform platform)
{
    setOSVersion(&tWindow::setMinimum, text, platform);
}

void TargetInfo::setMaxOSVersion(std::string_view text, ePlatform platform)
{
    setOSVersion(&tWindow::setMaximum, text, platform);
}

void TargetInfo::setOSVersion(void (tWindow::*setEnd)(VersionNumber const&), std::string_view text, ePlatform platform)
{
    auto const version = parseVersion(text);
    // `ePlatformAny` sets the bound for all four platforms, and a named platform only for its own.
    for (auto const candidate : {ePlatformWin, ePlatformMac, ePlatformHalvexOS, ePlatformLinux}) {
        if (platform == ePlatformAny || platform == candidate) {
            (m_osVersions[candidate - ePlatformWin].*setEnd)(version);
        }
    }
}

void TargetInfo::operator<<(pugi::xml_node const& node)
{
    // Without the attribute the present targets stay; with it they are replaced.
    if (auto const targets = node.attribute("target")) {
        m_targets = PA::eTargetNone;
        addTarget(targets.value());
    }
    // Minimum comes before maximum, so on a fresh object a minimum of 5.0 with a maximum of 3.0
    // ends as 3.0 for both.
    for (auto const& [name, set] : collAttributes) {
        if (auto const attribute = node.attribute(name)) {
            (this->*set)(attribute.value());
        }
    }
    // These two apply to the platform just read, so they must follow the loop, and they override
    // its bounds for that platform. Here the maximum comes first: `os_max` 11 with `os_min` 12
    // ends as 12 for both.
    if (auto const maximum = node.attribute("os_max")) {
        setMaxOSVersion(maximum.value(), m_platform);
    }
    if (auto const minimum = node.attribute("os_min")) {
        setMinOSVersion(minimum.value(), m_platform);
    }
}

void TargetInfo::operator>>(QV::XML::Node& node) const
{
    // The full set is left out, since reading a node without this attribute keeps the targets as
    // they are.
    if (m_targets != PA::eTargetAll) {
        node.addAttribute("target", targetNames(m_targets));
    }
    addVersionAttribute(node, "minVersion", m_versions.minimum);
    addVersionAttribute(node, "maxVersion", m_versions.maximum);
    // `ePlatformAny` is not in the table, so it writes no attribute.
    if (auto const platform = PA::findName(collPlatforms, m_platform)) {
        node.addAttribute("platform", *platform);
    }
    addVersionAttribute(node, "minOSVersionWin", osWindow(ePlatformWin).minimum);
    addVersionAttribute(node, "maxOSVersionWin", osWindow(ePlatformWin).maximum);
    addVersionAttribute(node, "minOSVersionMac", osWindow(ePlatformMac).minimum);
    addVersionAttribute(node, "maxOSVersionMac", osWindow(ePlatformMac).maximum);
}

} // namespace QV::FY3
