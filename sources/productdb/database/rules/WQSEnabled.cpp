#include "productdb/database/rules/WQSEnabled.h"

#include "libs/qvlibs/qvxml/OutArchive.h"

#include <pugixml.hpp>

namespace QV::FY3 {

bool WQSEnabled::checkVersion(qv::commons::VersionNumber const& version) const
{
    return m_window.checkVersion(version) == m_enabled;
}

bool WQSEnabled::operator<<(pugi::xml_node const& node)
{
    std::string_view const text = node.child_value();
    if (text != "true" && text != "false") {
        logFormatted(eLogStep,
                     R"(WQSEnabled::operator<< : Invalid WQSEnabled Tag: {} should be either "true" or "false")", text);
        return false;
    }
    m_enabled = text == "true";
    return m_window << node;
}

void WQSEnabled::operator>>(QV::XML::OutArchive& archive) const
{
    m_window >> archive.getNode();
    archive.getNode().setContent(m_enabled ? "true" : "false");
}

} // namespace QV::FY3
