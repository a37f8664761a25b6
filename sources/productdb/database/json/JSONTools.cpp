#include "productdb/database/json/JSONTools.h"

#include "productdb/database/conditions/VersionText.h"
#include "productdb/database/conditions/XML.h"

#include <optional>

namespace QV::FY3 {

namespace {

/// The first number that an `unsigned long long` cannot hold.
constexpr double kCountLimit = 0x1p64;

std::optional<qv::commons::VersionNumber> readVersion(JSON::Object const& object, char const* name)
{
    auto const* const text = JSON::asText(object.find(name));
    return text ? std::optional(parseVersion(*text)) : std::nullopt;
}

} // namespace

JSONTools::JSONTools()
    : m_osVersion(getRunningOSVersion())
{
}

JSONTools const& JSONTools::get()
{
    static JSONTools const s_tools;
    return s_tools;
}

template <typename Alternative>
Alternative const* JSONTools::findValue(JSON::Object const& object, std::string_view name) const
{
    auto const* const member = object.find(name);
    auto const* const candidates = JSON::asArray(member);
    if (!candidates) {
        return std::get_if<Alternative>(member);
    }

    for (auto const& element : candidates->elements) {
        auto const* const candidate = JSON::asObject(&element);
        auto const* const value = candidate ? std::get_if<Alternative>(candidate->find("Value")) : nullptr;
        if (value && isValueFeasible(*candidate)) {
            return value;
        }
    }
    return nullptr;
}

template <>
bool JSONTools::readValue(JSON::Object const& object, std::string_view name, std::string& value) const
{
    auto const* const text = findValue<std::string>(object, name);
    if (text) {
        value = *text;
    }
    return text != nullptr;
}

template <>
bool JSONTools::readValue(JSON::Object const& object, std::string_view name, unsigned long long& value) const
{
    auto const* const number = findValue<double>(object, name);
    auto const fits = number && *number >= 0 && *number < kCountLimit;
    if (fits) {
        value = static_cast<unsigned long long>(*number);
    }
    return fits;
}

bool JSONTools::isValueFeasible(JSON::Object const& candidate) const
{
    auto const* const platform = JSON::asText(candidate.find("platform"));
    if (platform && !platform->empty() && *platform != XML::s_platformName && *platform != "All") {
        return false;
    }
    return isOSVersionWithin(candidate, "minOSVersion", "maxOSVersion")
           && isOSVersionWithin(candidate, XML::s_minOSVersionAttribute, XML::s_maxOSVersionAttribute);
}

bool JSONTools::isOSVersionWithin(JSON::Object const& candidate, char const* minName, char const* maxName) const
{
    return m_osVersion >= readVersion(candidate, minName).value_or(m_osVersion)
           && m_osVersion <= readVersion(candidate, maxName).value_or(m_osVersion);
}

} // namespace QV::FY3
