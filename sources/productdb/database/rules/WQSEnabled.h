#pragma once

#include "productdb/common/SupportsLogging.h"
#include "productdb/database/conditions/VersionSpecifier.h"

namespace QV::FY3 {

/// Which versions of a product are WQS-enabled: all, unless the product's information says otherwise. A value.
class WQSEnabled final : public SupportsLogging
{
public:
    static constexpr char nodeName[] = "WQSEnabled";

    /// The flag holds inside the window and its inverse outside.
    [[nodiscard]] bool checkVersion(qv::commons::VersionNumber const& version) const;

    bool operator<<(pugi::xml_node const& node);
    void operator>>(QV::XML::OutArchive& archive) const;

private:
    VersionSpecifier m_window;
    bool m_enabled = true;
};

} // namespace QV::FY3
