#pragma once

#include "sdk/ProductDownloadMetadataRequest.h"

#include <string>

namespace qv::cloud::sdk {

/// The endpoint path of one product's artifacts. Throws `std::invalid_argument` when the request has no type.
[[nodiscard]] std::string toUrlPath(ProductDownloadMetadataRequest const& request);

namespace detail {

/// The endpoint path, with its query, of the artifacts of all owned products.
[[nodiscard]] std::string toUrlPath(ArtifactType type);

} // namespace detail

} // namespace qv::cloud::sdk
