#pragma once

#include "uret/queue/Json.h"

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <iosfwd>

namespace qv::uret {

/// Throws `std::runtime_error` unless the stream holds one JSON value.
[[nodiscard]] JsonValue readJson(std::istream& stream);

/// Throws `std::invalid_argument` for a missing file, `std::runtime_error` for one that is no regular file or holds
/// more than `limit` bytes, which the system log names unread, and otherwise as `readJson` does.
[[nodiscard]] JsonValue readJsonFromFile(boost::filesystem::path const& file, std::uint64_t limit);

/// Replaces the file in one step. Throws `std::invalid_argument` for a relative path; a failed write is not reported,
/// and leaves the file empty.
void writeJsonToFile(boost::filesystem::path const& file, JsonValue const& value);

} // namespace qv::uret
