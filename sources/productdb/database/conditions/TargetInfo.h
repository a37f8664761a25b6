#pragma once

#include "libs/commons/VersionNumber.h"
#include "productdb/common/ProductTypes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace QV::XML {
class Node;
}

namespace QV::FY3 {

/// One condition under which a definition applies: kinds of binary, product versions, platform and system versions.
/// A null end of a window is unbounded. A value; it keeps the system version that it saw when it was made.
class TargetInfo
{
public:
    using VersionNumber = qv::commons::VersionNumber;

    enum ePlatform : std::uint32_t
    {
        ePlatformAny = 0,
        ePlatformWin = 1,
        ePlatformMac = 2,
        ePlatformHalvexOS = 3,
        ePlatformLinux = 4,
    };

    explicit TargetInfo(unsigned int targets = PA::eTargetAll, VersionNumber const& minVersion = {},
                        VersionNumber const& maxVersion = {}, ePlatform platform = ePlatformAny,
                        VersionNumber const& minWin = {}, VersionNumber const& maxWin = {},
                        VersionNumber const& minMac = {}, VersionNumber const& maxMac = {},
                        VersionNumber const& minHalvexOS = {}, VersionNumber const& maxHalvexOS = {},
                        VersionNumber const& minLinux = {}, VersionNumber const& maxLinux = {});

    /// Whether the condition restricts nothing.
    [[nodiscard]] bool isDefault() const;
    [[nodiscard]] bool doesApply(unsigned int targets, VersionNumber const& version) const;
    [[nodiscard]] bool doesApplyPlatform() const;

    /// The number of restrictions. Of several definitions that apply, the one with the most wins.
    [[nodiscard]] std::uint32_t getSpecificity() const;

    [[nodiscard]] VersionNumber const& getMinVersion() const { return m_versions.minimum; }
    [[nodiscard]] VersionNumber const& getMaxVersion() const { return m_versions.maximum; }
    [[nodiscard]] ePlatform getPlatform() const { return m_platform; }

    /// Adds the targets that `names` lists, separated by blanks or punctuation. Unknown names are ignored.
    void addTarget(std::string_view names);

    /// An unknown name means any platform.
    void setPlatform(std::string_view name);

    // An end that would cross the other one takes that along, so the setter called last wins.
    void setMinVersion(std::string_view text);
    void setMaxVersion(std::string_view text);

    // `ePlatformAny` sets the end for every platform.
    void setMinOSVersion(std::string_view text, ePlatform platform);
    void setMaxOSVersion(std::string_view text, ePlatform platform);

    void setMinOSVersionWin(std::string_view text) { setMinOSVersion(text, ePlatformWin); }
    void setMaxOSVersionWin(std::string_view text) { setMaxOSVersion(text, ePlatformWin); }
    void setMinOSVersionMac(std::string_view text) { setMinOSVersion(text, ePlatformMac); }
    void setMaxOSVersionMac(std::string_view text) { setMaxOSVersion(text, ePlatformMac); }
    void setMinOSVersionHalvexOS(std::string_view text) { setMinOSVersion(text, ePlatformHalvexOS); }
    void setMaxOSVersionHalvexOS(std::string_view text) { setMaxOSVersion(text, ePlatformHalvexOS); }
    void setMinOSVersionLinux(std::string_view text) { setMinOSVersion(text, ePlatformLinux); }
    void setMaxOSVersionLinux(std::string_view text) { setMaxOSVersion(text, ePlatformLinux); }

    /// Applies the condition attributes of an element.
    void operator<<(pugi::xml_node const& node);
    void operator>>(QV::XML::Node& node) const;

private:
    struct tWindow
    {
        void setMinimum(VersionNumber const& version);
        void setMaximum(VersionNumber const& version);
        [[nodiscard]] bool contains(VersionNumber const& version) const;
        [[nodiscard]] std::uint32_t countBounds() const;

        VersionNumber minimum;
        VersionNumber maximum;
    };

    [[nodiscard]] tWindow const& osWindow(ePlatform platform) const { return m_osVersions.at(platform - ePlatformWin); }
    void setOSVersion(void (tWindow::*setEnd)(VersionNumber const&), std::string_view text, ePlatform platform);

    unsigned int m_targets;
    tWindow m_versions;
    ePlatform m_platform;
    std::array<tWindow, ePlatformLinux> m_osVersions;
    VersionNumber m_runningOSVersion;
};

} // namespace QV::FY3
