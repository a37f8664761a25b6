#pragma once

#include <string>
#include <unordered_map>

namespace qv::cloud::sdk {

/// A product's remote feature toggles, from key to value.
using FeatureToggles = std::unordered_map<std::string, std::string>;

} // namespace qv::cloud::sdk
