#include "productdb/database/info/ProductFlavour.h"

#include "productdb/database/conditions/XML.h"
#include "productdb/database/conditions/XMLValues.h"

namespace QV::FY3 {

ProductFlavour::ProductFlavour(ProductInfo const* owner)
    : m_pOwner(owner)
{
    m_value = s_noValue;
    m_opaqueTag = "0";
}

std::int32_t ProductFlavour::getFlavourValue(PA::SNPID const&) const
{
    return m_value;
}

bool ProductFlavour::operator<<(pugi::xml_node const& node)
{
    // Three elements can give the value. Each overrides those before it, and `read` takes the last.
    XML::get().readNode(node, "FlavourValue", m_value);
    if (std::string_view upgrade; XML::get().readNode(node, "Upgrade", upgrade)) {
        m_value = upgrade == "Yes" ? s_noValue : 0;
    }

    readRules(node, m_factoryLibrary);
    readRules(node, m_supersession);
    return read(node);
}

void ProductFlavour::operator>>(QV::XML::OutArchive& archive) const
{
    writeValue(archive, "Name", m_name);
    if (m_value != s_noValue) {
        writeValue(archive, "Value", m_value);
    }
    write(archive);
}

} // namespace QV::FY3
