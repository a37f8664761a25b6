#pragma once

#include "libs/commons/VersionNumber.h"

#include <compare>

namespace pugi {
class xml_node;
}

namespace QV::XML {
class Node;
class OutArchive;
} // namespace QV::XML

namespace QV::FY3 {

/// A window of versions that includes both its bounds; a null bound is no bound. A value, ordered by minimum and then
/// by maximum.
class VersionSpecifier
{
public:
    using VersionNumber = qv::commons::VersionNumber;

    VersionSpecifier() = default;

    /// A maximum below the minimum gives the unbounded window.
    VersionSpecifier(VersionNumber const& minimum, VersionNumber const& maximum);

    [[nodiscard]] VersionNumber const& getMinVersion() const { return m_minimum; }
    [[nodiscard]] VersionNumber const& getMaxVersion() const { return m_maximum; }
    [[nodiscard]] bool isBounded() const { return !isNull(m_minimum) || !isNull(m_maximum); }

    /// Every window accepts the null version.
    [[nodiscard]] bool checkVersion(VersionNumber const& version) const;

    /// Whether the version lies above the window.
    [[nodiscard]] bool isVersionHigher(VersionNumber const& version) const;

    /// Reads the bounds that the element gives. False, leaving the window unbounded, when they cross.
    bool operator<<(pugi::xml_node const& node);
    void operator>>(QV::XML::Node& node) const;

    friend std::weak_ordering operator<=>(VersionSpecifier const&, VersionSpecifier const&) = default;

private:
    bool dropCrossedBounds();

    VersionNumber m_minimum;
    VersionNumber m_maximum;
};

} // namespace QV::FY3
