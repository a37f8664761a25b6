#pragma once

#include <string>
#include <string_view>

/// Every result is in lower-case hexadecimal digits.
namespace standins::cloud {

[[nodiscard]] std::string randomSecret();
[[nodiscard]] std::string sha256(std::string_view data);
[[nodiscard]] std::string passwordDigest(std::string_view password, std::string_view salt);

} // namespace standins::cloud
