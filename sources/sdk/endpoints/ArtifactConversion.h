#pragma once

#include "sdk/ProductDownloadMetadata.h"

#include <chrono>
#include <string>

namespace qv::cloud::api::download {
class Artifact;
}

namespace qv::cloud::sdk {

/// Reads a time in UTC written as "2020-03-01 10:00:00", whatever follows it. Throws `std::invalid_argument`.
[[nodiscard]] std::chrono::system_clock::time_point toReleaseDate(std::string const& text);

/// Throws `std::invalid_argument` for an identifier or a date that cannot be read.
[[nodiscard]] ProductDownloadMetadata toProductDownloadMetadata(api::download::Artifact const& artifact);

} // namespace qv::cloud::sdk
