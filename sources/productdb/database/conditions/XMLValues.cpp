#include "productdb/database/conditions/XMLValues.h"

#include "productdb/common/WholeNumber.h"

#include <boost/algorithm/string/predicate.hpp>
#include <pugixml.hpp>

#include <stdexcept>

namespace QV::FY3 {

std::optional<unsigned int> parseUnsigned(std::string_view text, int base)
{
    return PA::parseWholeNumber<unsigned int>(text, base);
}

std::optional<int> parseSigned(std::string_view text)
{
    constexpr int decimal = 10;
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    return PA::parseWholeNumber<int>(text, decimal);
}

qv::commons::UPID parseUPID(std::string_view text)
{
    try {
        return qv::commons::toUPID(text);
    } catch (std::invalid_argument const&) {
        return {};
    }
}

bool attributeEquals(pugi::xml_node const& node, char const* name, std::string_view expected)
{
    auto const attribute = node.attribute(name);
    return attribute && boost::iequals(attribute.value(), expected, std::locale::classic());
}

void addVersionAttribute(QV::XML::Node& node, std::string_view name, qv::commons::VersionNumber const& version)
{
    if (!isNull(version)) {
        node.addAttribute(name, toFullString(version));
    }
}

void writeNonEmpty(QV::XML::OutArchive& archive, std::string_view name, std::string const& text)
{
    if (!text.empty()) {
        writeValue(archive, name, text);
    }
}

} // namespace QV::FY3
