#pragma once

#include "libs/commons/VersionNumber.h"

namespace QV::FY3 {

/// The engine's own version, 0.11.16. Product information can be limited to a window of these.
inline constexpr qv::commons::VersionNumber kEngineVersion = qv::commons::toVersionNumberFromBoostVersion(1100016);

} // namespace QV::FY3
