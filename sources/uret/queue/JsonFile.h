#pragma once

#include "uret/queue/Json.h"

#include <boost/filesystem/path.hpp>

#include <iosfwd>

namespace qv::uret {

/// Throws `std::runtime_error` unless the stream holds one JSON value.
[[nodiscard]] JsonValue readJson(std::istream& stream);

/// Throws `std::invalid_argument` for a missing file, and otherwise as `readJson` does.
[[nodiscard]] JsonValue readJsonFromFile(boost::filesystem::path const& file);

/// Replaces the file in one step. Throws `std::invalid_argument` for a relative path; a failed write is not reported,
/// and leaves the file empty.
void writeJsonToFile(boost::filesystem::path const& file, JsonValue const& value);

} // namespace qv::uret
