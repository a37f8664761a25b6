#pragma once

#include <functional>
#include <string>

namespace qv::uret {

/// Receives the outcome of a request: the body of a 2xx response, or else the reason for the failure.
using HttpCompletion = std::function<void(bool delivered, std::string const& text)>;

} // namespace qv::uret
