#pragma once

#include "libs/commons/UPID.h"
#include "productdb/database/rules/VersionedMap.h"

#include <map>
#include <set>

namespace QV::FY3 {

/// One superseded product with those of its versions that are superseded.
struct SupersessionSubnode
{
    /// False for crossed bounds and for a text that names no product.
    bool operator<<(pugi::xml_node const& node);
    void operator>>(QV::XML::Node& node) const;

    friend std::weak_ordering operator<=>(SupersessionSubnode const&, SupersessionSubnode const&) = default;

    qv::commons::UPID upid;
    VersionSpecifier versions;
};

/// The products that a product takes the place of. A value.
class Supersession
{
public:
    static constexpr char nodeName[] = "Supersession";

    struct tRule
    {
        VersionSpecifier ownVersions;
        SupersessionSubnode superseded;
    };

    /// By the superseded product; its rules keep the order in which they were added.
    using tRules = std::multimap<qv::commons::UPID, tRule>;

    void addRule(VersionSpecifier const& ownVersions, SupersessionSubnode const& superseded);

    /// A rule that bounds a version which is unknown ends the search: nothing is superseded on a guess.
    [[nodiscard]] bool hasRule(qv::commons::UPID const& other, qv::commons::VersionNumber const& ownVersion,
                               qv::commons::VersionNumber const& otherVersion) const;

    [[nodiscard]] tRules const& getRules() const { return m_rules; }

    /// The rules grouped by the window of the superseding product's versions.
    [[nodiscard]] VersionedMap<std::set<SupersessionSubnode>> getCollSupersessionSubnodes() const;

    /// Adds one element's rules, up to the first that cannot be read.
    bool operator<<(pugi::xml_node const& node);
    void operator>>(QV::XML::OutArchive& archive) const;

private:
    tRules m_rules;
};

/// Base of a record that can supersede others.
class SupportsSupersession
{
public:
    [[nodiscard]] Supersession const& getSupersessions() const { return m_supersession; }

    [[nodiscard]] bool hasSupersessionRule(qv::commons::UPID const& other, qv::commons::VersionNumber const& ownVersion,
                                           qv::commons::VersionNumber const& otherVersion) const
    {
        return m_supersession.hasRule(other, ownVersion, otherVersion);
    }

protected:
    Supersession m_supersession;
};

} // namespace QV::FY3
