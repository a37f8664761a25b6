#pragma once

#include "helpertool/common/Common.h"

#include <string_view>

namespace qv::cloud::helper {

/// Whether `path` holds more than `deepestFolder` names, empty ones and "." left aside. Logs the path, shortened.
[[nodiscard]] bool liesTooDeep(std::string_view path);

} // namespace qv::cloud::helper
