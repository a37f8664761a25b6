#pragma once

#include "libs/commons/VersionNumber.h"

#include <string>
#include <string_view>

/// How the engine's files, tables and metadata spell versions.
namespace QV::FY3 {

/// The null version for a text that is no version or not plain ASCII.
[[nodiscard]] qv::commons::VersionNumber parseVersion(std::string_view text);

/// All four components.
[[nodiscard]] std::string toFullString(qv::commons::VersionNumber const& version);

} // namespace QV::FY3
