#include "productdb/database/rules/ProductRelevance.h"

#include "productdb/database/conditions/XMLValues.h"

#include <pugixml.hpp>

namespace QV::FY3 {
namespace {

constexpr char kApplicationNode[] = "Application";

} // namespace

void ProductRelevance::addRelevance(VersionSpecifier const& productVersions, AppRelevance const& relevance)
{
    m_relevances[productVersions].push_back(relevance);
}

std::vector<AppRelevance> const& ProductRelevance::getRelevances(qv::commons::VersionNumber const& version) const
{
    static std::vector<AppRelevance> const collEmpty;
    auto const* entry = findForVersion(m_relevances, version);
    return entry ? entry->second : collEmpty;
}

VersionSpecifier const& ProductRelevance::getVersionSpecifier(qv::commons::VersionNumber const& version) const
{
    static VersionSpecifier const vEmpty;
    auto const* entry = findForVersion(m_relevances, version);
    return entry ? entry->first : vEmpty;
}

bool ProductRelevance::operator<<(pugi::xml_node const& node)
{
    VersionSpecifier productVersions;
    if (!(productVersions << node)) {
        return false;
    }

    auto& relevances = m_relevances[productVersions];
    for (auto const& application : node.children(kApplicationNode)) {
        if (AppRelevance relevance; relevance << application) {
            relevances.push_back(relevance);
        }
    }
    return true;
}

void ProductRelevance::operator>>(QV::XML::OutArchive& archive) const
{
    for (auto const& [productVersions, relevances] : m_relevances) {
        if (!archive.toChildInternal(nodeName)) {
            return;
        }
        productVersions >> archive.getNode();
        for (auto const& relevance : relevances) {
            writeChild(archive, kApplicationNode, [&] { relevance >> archive.getNode(); });
        }
        archive.endChild();
    }
}

} // namespace QV::FY3
