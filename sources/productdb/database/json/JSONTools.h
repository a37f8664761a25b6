#pragma once

#include "libs/commons/VersionNumber.h"
#include "productdb/database/json/Value.h"

#include <string>
#include <string_view>

namespace QV::FY3 {

/// Typed look-ups that also understand conditional values: an array of candidate objects, each with a "Value" and
/// conditions on the platform and the system version. Safe to call from any thread.
class JSONTools
{
public:
    static JSONTools const& get();

    /// Reads the member itself, or the "Value" of its first feasible candidate that has one of the right kind.
    /// `value` stays untouched on failure. For `std::string`, and for `unsigned long long`, which drops the fraction
    /// and fails for a number that it cannot hold.
    template <typename Value>
    bool readValue(JSON::Object const& object, std::string_view name, Value& value) const;

    /// Whether the candidate's conditions hold on this machine.
    [[nodiscard]] bool isValueFeasible(JSON::Object const& candidate) const;

private:
    JSONTools();

    template <typename Alternative>
    [[nodiscard]] Alternative const* findValue(JSON::Object const& object, std::string_view name) const;
    [[nodiscard]] bool isOSVersionWithin(JSON::Object const& candidate, char const* minName, char const* maxName) const;

    qv::commons::VersionNumber m_osVersion;
};

template <>
bool JSONTools::readValue(JSON::Object const& object, std::string_view name, std::string& value) const;

template <>
bool JSONTools::readValue(JSON::Object const& object, std::string_view name, unsigned long long& value) const;

} // namespace QV::FY3
