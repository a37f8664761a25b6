#pragma once

#include "productdb/database/rules/AppRelevance.h"
#include "productdb/database/rules/VersionedMap.h"

#include <vector>

namespace QV::FY3 {

/// The host applications in which each version of a product is offered. A value.
class ProductRelevance
{
public:
    static constexpr char nodeName[] = "Relevance";

    [[nodiscard]] bool empty() const { return m_relevances.empty(); }

    void addRelevance(VersionSpecifier const& productVersions, AppRelevance const& relevance);

    // Both use the first window that accepts the version, which for the null version is the very first, and give an
    // empty value when there is none.
    [[nodiscard]] std::vector<AppRelevance> const& getRelevances(qv::commons::VersionNumber const& version) const;
    [[nodiscard]] VersionSpecifier const& getVersionSpecifier(qv::commons::VersionNumber const& version) const;

    /// Adds one element's window with those of its applications that can be read.
    bool operator<<(pugi::xml_node const& node);
    void operator>>(QV::XML::OutArchive& archive) const;

private:
    VersionedMap<std::vector<AppRelevance>> m_relevances;
};

} // namespace QV::FY3
