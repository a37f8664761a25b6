#include "productdb/database/conditions/XMLValues.h"

#include "libs/qvlibs/gp/text/StringUtil.h"

#include <boost/algorithm/string/predicate.hpp>
#include <pugixml.hpp>

#include <charconv>
#include <stdexcept>

namespace QV::FY3 {
namespace {

template <typename Number>
std::optional<Number> parseWhole(std::string_view text, int base)
{
    Number number = 0;
    auto const* const end = text.data() + text.size();
    auto const result = std::from_chars(text.data(), end, number, base);
    return result.ec == std::errc{} && result.ptr == end ? std::optional(number) : std::nullopt;
}

} // namespace

std::optional<unsigned int> parseUnsigned(std::string_view text, int base)
{
    return parseWhole<unsigned int>(text, base);
}

std::optional<int> parseSigned(std::string_view text)
{
    constexpr int decimal = 10;
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return parseWhole<int>(text, decimal);
}

qv::commons::VersionNumber parseVersion(std::string_view text)
{
    return qv::commons::toVersionNumber(GP::StringUtil::toAscii(text));
}

qv::commons::UPID parseUPID(std::string_view text)
{
    try {
        return qv::commons::toUPID(text);
    } catch (std::invalid_argument const&) {
        return {};
    }
}

std::string toFullString(qv::commons::VersionNumber const& version)
{
    constexpr unsigned components = 4;
    return toString(version, components);
}

bool attributeEquals(pugi::xml_node const& node, char const* name, std::string_view expected)
{
    auto const attribute = node.attribute(name);
    return attribute && boost::iequals(attribute.value(), expected, std::locale::classic());
}

void addVersionAttribute(QV::XML::Node& node, std::string_view name, qv::commons::VersionNumber const& version)
{
    if (!isNull(version))
        node.addAttribute(name, toFullString(version));
}

void writeNonEmpty(QV::XML::OutArchive& archive, std::string_view name, std::string const& text)
{
    if (!text.empty())
        writeValue(archive, name, text);
}

} // namespace QV::FY3
