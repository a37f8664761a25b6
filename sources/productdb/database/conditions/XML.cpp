#include "productdb/database/conditions/XML.h"

#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "libs/qvlibs/qvxml/Node.h"
#include "productdb/database/conditions/XMLValues.h"

#include <optional>

namespace QV::FY3 {
namespace {

constexpr std::string_view kPlatformAttribute = "platform";

/// `attribute` gives an attribute's text by its name, or nothing.
bool admits(qv::commons::VersionNumber const& osVersion, auto const& attribute)
{
    auto const reaches = [&](char const* name) {
        auto const minimum = attribute(name);
        return !minimum || osVersion >= parseVersion(*minimum);
    };
    auto const staysWithin = [&](char const* name) {
        auto const maximum = attribute(name);
        return !maximum || osVersion <= parseVersion(*maximum);
    };
    auto const platform = attribute(kPlatformAttribute.data());
    return (!platform || platform == "All" || platform == XML::s_platformName) && reaches("minOSVersion")
           && staysWithin("maxOSVersion") && reaches(XML::s_minOSVersionAttribute)
           && staysWithin(XML::s_maxOSVersionAttribute);
}

template <typename Value>
bool assignIfPresent(Value& value, std::optional<Value> const& candidate)
{
    value = candidate.value_or(value);
    return candidate.has_value();
}

} // namespace

qv::commons::VersionNumber getRunningOSVersion()
{
    return {GP::SystemInfo::s_uMajorVersion, GP::SystemInfo::s_uMinorVersion};
}

XML::XML()
    : m_osVersion(getRunningOSVersion())
{
}

XML const& XML::get()
{
    static XML const instance;
    return instance;
}

bool XML::isNodeFeasible(pugi::xml_node const& node) const
{
    return admits(m_osVersion, [&](char const* name) {
        auto const attribute = node.attribute(name);
        return attribute ? std::optional<std::string_view>(attribute.value()) : std::nullopt;
    });
}

bool XML::isNodeFeasible(QV::XML::Node const& node) const
{
    return admits(m_osVersion, [&](char const* name) -> std::optional<std::string> {
        std::string text;
        if (!node.getAttribute(name, text) || (text.empty() && name == kPlatformAttribute)) {
            return std::nullopt;
        }
        return text;
    });
}

bool XML::readNode(pugi::xml_node const& parent, char const* name, std::string& value) const
{
    std::string_view text;
    if (!readNode(parent, name, text)) {
        return false;
    }
    value = text;
    return true;
}

bool XML::readNode(pugi::xml_node const& parent, char const* name, std::string_view& value) const
{
    auto const child = firstFeasibleChild(parent, name);
    if (!child) {
        return false;
    }
    value = child.child_value();
    return true;
}

bool XML::readNode(pugi::xml_node const& parent, char const* name, unsigned int& value) const
{
    return assignIfPresent(value, parseUnsigned(firstFeasibleChild(parent, name).child_value()));
}

bool XML::readNode(pugi::xml_node const& parent, char const* name, int& value) const
{
    return assignIfPresent(value, parseSigned(firstFeasibleChild(parent, name).child_value()));
}

pugi::xml_node XML::firstFeasibleChild(pugi::xml_node const& parent, char const* name) const
{
    for (auto const& child : parent.children(name)) {
        if (isNodeFeasible(child)) {
            return child;
        }
    }
    return {};
}

} // namespace QV::FY3
