#include "productdb/database/conditions/VersionSpecifier.h"

#include "productdb/database/conditions/XMLValues.h"

#include <pugixml.hpp>

namespace QV::FY3 {

VersionSpecifier::VersionSpecifier(VersionNumber const& minimum, VersionNumber const& maximum)
    : m_minimum(minimum)
    , m_maximum(maximum)
{
    dropCrossedBounds();
}

bool VersionSpecifier::checkVersion(VersionNumber const& version) const
{
    return isNull(version) || (version >= m_minimum && !isVersionHigher(version));
}

bool VersionSpecifier::isVersionHigher(VersionNumber const& version) const
{
    return !isNull(m_maximum) && version > m_maximum;
}

bool VersionSpecifier::operator<<(pugi::xml_node const& node)
{
    if (auto const minimum = node.attribute("minVersion")) {
        m_minimum = parseVersion(minimum.value());
    }
    if (auto const maximum = node.attribute("maxVersion")) {
        m_maximum = parseVersion(maximum.value());
    }
    return !dropCrossedBounds();
}

void VersionSpecifier::operator>>(QV::XML::Node& node) const
{
    addVersionAttribute(node, "minVersion", m_minimum);
    addVersionAttribute(node, "maxVersion", m_maximum);
}

bool VersionSpecifier::dropCrossedBounds()
{
    bool const crossed = isVersionHigher(m_minimum);
    if (crossed) {
        *this = {};
    }
    return crossed;
}

} // namespace QV::FY3
