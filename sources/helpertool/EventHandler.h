#pragma once

#include "helpertool/common/Common.h"

#include <optional>

namespace qv::cloud::helper {

/// Carries out one request and returns its reply: the failure reply for a malformed one, and none for an unknown
/// action.
[[nodiscard]] std::optional<XPCObject> eventHandler(XPCObject const& request);

} // namespace qv::cloud::helper
