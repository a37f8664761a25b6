#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace qv::platform {

/// The moment that a text such as "2020-03-01 10:00:00" gives, read as UTC: year, month and day with hyphens, then
/// hours, minutes and seconds with colons. Nothing when the text does not begin with all six. What follows them is not
/// read, and a year far off is kept as it is.
[[nodiscard]] std::optional<std::chrono::sys_seconds> parseUtcTime(std::string const& text);

} // namespace qv::platform
