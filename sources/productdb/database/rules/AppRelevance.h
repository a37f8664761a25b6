#pragma once

#include "productdb/database/conditions/VersionSpecifier.h"

namespace QV::FY3 {

/// One host application in which a product is offered.
struct AppRelevance
{
    /// False for crossed bounds and for a host that is neither a positive number nor a known family.
    bool operator<<(pugi::xml_node const& node);
    void operator>>(QV::XML::Node& node) const;

    unsigned int authAppID = 0;
    VersionSpecifier hostVersions;
    /// The product is content in that host's own format.
    bool halvexContent = false;
};

} // namespace QV::FY3
