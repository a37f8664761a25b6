#include "productdb/database/rules/AppRelevance.h"

#include "productdb/database/conditions/XMLValues.h"
#include "productdb/database/rules/AuthAppIDManager.h"

#include <pugixml.hpp>

namespace QV::FY3 {
namespace {

unsigned int readHost(std::string_view text)
{
    auto const number = parseUnsigned(text).value_or(0);
    return static_cast<int>(number) > 0 ? number : AuthAppIDManager::get().translateAuthAppID(text);
}

/// The family key only where every reader knows it: an entry that got lost would break the record's checksum.
std::string hostText(unsigned int id)
{
    return AuthAppIDManager::isBuiltIn(id) ? AuthAppIDManager::get().getFamilyKey(id) : std::to_string(id);
}

} // namespace

bool AppRelevance::operator<<(pugi::xml_node const& node)
{
    if (!(hostVersions << node)) {
        return false;
    }
    halvexContent = attributeEquals(node, "halvexContent", "true");
    authAppID = readHost(node.child_value());
    return authAppID != eAuthAppNone;
}

void AppRelevance::operator>>(QV::XML::Node& node) const
{
    hostVersions >> node;
    if (halvexContent) {
        node.addAttribute("halvexContent", "true");
    }
    node.setContent(hostText(authAppID));
}

} // namespace QV::FY3
