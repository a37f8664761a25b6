#pragma once

#include "productdb/database/conditions/VersionSpecifier.h"

#include <algorithm>
#include <map>

namespace QV::FY3 {

/// Values by window of the product's versions. Windows may overlap; the earlier one wins.
template <typename Value>
using VersionedMap = std::map<VersionSpecifier, Value>;

/// The first entry whose window accepts the version, or null.
template <typename Value>
[[nodiscard]] auto const* findForVersion(VersionedMap<Value> const& map, qv::commons::VersionNumber const& version)
{
    auto const found = std::ranges::find_if(map, [&](auto const& entry) { return entry.first.checkVersion(version); });
    return found != map.end() ? &*found : nullptr;
}

} // namespace QV::FY3
