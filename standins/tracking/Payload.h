#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace standins::tracking {

/// The JSON in the body of a tracking request: one alias event, or a batch of 1 to 50 events that each name their
/// project. Throws an exception that says what is wrong with any other body.
[[nodiscard]] nlohmann::json decodeTrackingPayload(std::string_view body);

} // namespace standins::tracking
