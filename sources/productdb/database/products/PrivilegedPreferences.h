#pragma once

#include <functional>
#include <string>

namespace QV::FY3 {

/// Writes to the preferences of all users with the rights that this needs. The application binds both functions to the
/// helper tool's `defaultsWriteSync`. They block until the value is written; an empty one counts as a failed write.
///
/// `domain` is a product's bare registry key, in front of which the helper tool puts the maker's prefix.
struct PrivilegedPreferences
{
    std::function<bool(std::string const& domain, std::string const& key, std::string const& value)> writeString;
    std::function<bool(std::string const& domain, std::string const& key, int value)> writeInteger;
};

} // namespace QV::FY3
