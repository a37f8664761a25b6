#include "productdb/database/rules/Supersession.h"

#include "libs/qvlibs/gp/text/StringUtil.h"
#include "productdb/database/conditions/XMLValues.h"

#include <pugixml.hpp>

namespace QV::FY3 {
namespace {

constexpr char kSubnodeName[] = "UPID";

} // namespace

bool SupersessionSubnode::operator<<(pugi::xml_node const& node)
{
    if (!(versions << node)) {
        return false;
    }
    upid = parseUPID(GP::StringUtil::toAscii(node.child_value()));
    return !isNull(upid);
}

void SupersessionSubnode::operator>>(QV::XML::Node& node) const
{
    versions >> node;
    node.setContent(toString(upid));
}

void Supersession::addRule(VersionSpecifier const& ownVersions, SupersessionSubnode const& superseded)
{
    m_rules.emplace(superseded.upid, tRule{ownVersions, superseded});
}

bool Supersession::hasRule(qv::commons::UPID const& other, qv::commons::VersionNumber const& ownVersion,
                           qv::commons::VersionNumber const& otherVersion) const
{
    auto const [first, last] = m_rules.equal_range(other);
    for (auto entry = first; entry != last; ++entry) {
        auto const& [ownVersions, superseded] = entry->second;
        if ((isNull(ownVersion) && ownVersions.isBounded())
            || (isNull(otherVersion) && superseded.versions.isBounded())) {
            return false;
        }
        if (ownVersions.checkVersion(ownVersion) && superseded.versions.checkVersion(otherVersion)) {
            return true;
        }
    }
    return false;
}

VersionedMap<std::set<SupersessionSubnode>> Supersession::getCollSupersessionSubnodes() const
{
    VersionedMap<std::set<SupersessionSubnode>> groups;
    for (auto const& [upid, rule] : m_rules) {
        groups[rule.ownVersions].insert(rule.superseded);
    }
    return groups;
}

bool Supersession::operator<<(pugi::xml_node const& node)
{
    VersionSpecifier ownVersions;
    if (!(ownVersions << node)) {
        return false;
    }

    for (auto const& child : node.children(kSubnodeName)) {
        SupersessionSubnode superseded;
        if (!(superseded << child)) {
            return false;
        }
        addRule(ownVersions, superseded);
    }
    return true;
}

void Supersession::operator>>(QV::XML::OutArchive& archive) const
{
    for (auto const& [ownVersions, subnodes] : getCollSupersessionSubnodes()) {
        if (!archive.toChildInternal(nodeName)) {
            return;
        }
        ownVersions >> archive.getNode();
        for (auto const& subnode : subnodes) {
            writeChild(archive, kSubnodeName, [&] { subnode >> archive.getNode(); });
        }
        archive.endChild();
    }
}

} // namespace QV::FY3
