/*
 * Implements a property as a list of conditional definitions that is read from XML, searched by
 * target and version, and written back in the same order. The overloads of translate() turn text
 * into the two supported value types, and findDefinition makes the choice on which getValue rests.
 */
#include "productdb/database/info/Property.h"

#include "productdb/database/conditions/XMLValues.h"

#include <pugixml.hpp>

namespace QV::FY3 {
namespace {

bool translate(std::string_view text, std::string& value)
{
    value = text;
    return true;
}

bool translate(std::string_view text, unsigned int& value)
{
    constexpr std::string_view hexPrefix = "0x";
    constexpr int hexadecimal = 16;
    // The prefix is cut off before parsing, so "0x1F" becomes 31 from "1F" in base 16. An
    // upper-case "0X" does not match and goes to the decimal parser.
    auto const number =
        text.starts_with(hexPrefix) ? parseUnsigned(text.substr(hexPrefix.size()), hexadecimal) : parseUnsigned(text);
    value = number.value_or(value);
    return number.has_value();
}

} // namespace

template <typename T>
bool Property<T>::translateProperty(std::string_view text, T& value)
{
    return translate(text, value);
}

template <typename T>
T Property<T>::getValue(PA::eTarget target, qv::commons::VersionNumber const& version, T const& fallback) const
{
    auto const* definition = findDefinition(target, version);
    return definition ? definition->value : fallback;
}

template <typename T>
auto Property<T>::findDefinition(PA::eTarget target, qv::commons::VersionNumber const& version) const
    -> tDefinition const*
{
    tDefinition const* best = nullptr;
    // With applicable definitions of specificity 1, 2 and 2 the third wins, because >= lets a
    // later equal one replace the earlier.
    for (auto const& definition : m_definitions) {
        if (definition.condition.doesApply(target, version)
            && (!best || definition.condition.getSpecificity() >= best->condition.getSpecificity())) {
            best = &definition;
        }
    }
    return best;
}

template <typename T>
TargetInfo const& Property<T>::getTargetInfo(std::size_t index) const
{
    // Static, so the returned reference stays valid after the call.
    static TargetInfo const defaultCondition;
    return index < m_definitions.size() ? m_definitions[index].condition : defaultCondition;
}

template <typename T>
void Property<T>::addPropertyDefinition(TargetInfo const& condition, T const& value)
{
    m_definitions.push_back({condition, value});
}

template <typename T>
void Property<T>::operator<<(pugi::xml_node const& parent)
{
    for (auto const& node : parent.children(m_name.c_str())) {
        // A text that does not translate adds no definition; the remaining elements are still
        // read.
        if (T value{}; translateProperty(node.child_value(), value)) {
            TargetInfo condition;
            condition << node;
            addPropertyDefinition(condition, value);
        }
    }
}

template <typename T>
void Property<T>::operator>>(QV::XML::OutArchive& archive) const
{
    for (auto const& definition : m_definitions) {
        writeChild(archive, m_name, [&] {
            definition.condition >> archive.getNode();
            definition.value >> archive;
        });
    }
}

// The member templates are defined in this file, so another value type would need its own line
// here to link.
template class Property<std::string>;
template class Property<unsigned int>;

} // namespace QV::FY3
