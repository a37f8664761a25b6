#pragma once

#include "libs/commons/VersionNumber.h"

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace QV::XML {
class Node;
}

namespace QV::FY3 {

/// The major and minor version of the running system.
[[nodiscard]] qv::commons::VersionNumber getRunningOSVersion();

/// Chooses, among the variants that a file gives of one element, the one for this machine. Safe to call from any
/// thread. Inside `QV::FY3` this class hides the namespace `QV::XML`, which therefore has to be written in full.
class XML final
{
public:
    static constexpr char s_platformName[] = "Mac";
    static constexpr char s_minOSVersionAttribute[] = "minOSVersionMac";
    static constexpr char s_maxOSVersionAttribute[] = "maxOSVersionMac";

    [[nodiscard]] static XML const& get();

    /// Whether the element's platform and system-version attributes admit this machine.
    [[nodiscard]] bool isNodeFeasible(pugi::xml_node const& node) const;

    /// The same, except that an empty "platform" admits every machine.
    [[nodiscard]] bool isNodeFeasible(QV::XML::Node const& node) const;

    // Each reads the first feasible child of that name. False, with `value` untouched, when there is none or its text
    // is not the number that was asked for.
    bool readNode(pugi::xml_node const& parent, char const* name, std::string& value) const;
    bool readNode(pugi::xml_node const& parent, char const* name, std::string_view& value) const;
    bool readNode(pugi::xml_node const& parent, char const* name, unsigned int& value) const;
    bool readNode(pugi::xml_node const& parent, char const* name, int& value) const;

    /// For a value that reads itself from an element. True when there was such a child, whatever the value made of it.
    template <typename Value>
    requires requires(Value value, pugi::xml_node node) { value.operator>>(node); }
    bool readNode(pugi::xml_node const& parent, char const* name, Value& value) const
    {
        auto const child = firstFeasibleChild(parent, name);
        if (child) {
            value >> child;
        }
        return !child.empty();
    }

private:
    XML();

    [[nodiscard]] pugi::xml_node firstFeasibleChild(pugi::xml_node const& parent, char const* name) const;

    qv::commons::VersionNumber m_osVersion;
};

} // namespace QV::FY3
