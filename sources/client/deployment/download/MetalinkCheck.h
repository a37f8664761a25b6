#pragma once

#include "client/deployment/aria2w/Error.h"

#include <optional>
#include <string_view>

namespace qv::cloud::client {

/// Why a metalink must not be handed to aria2c; nothing when it may. It must name exactly one file, the download's.
/// What is downloaded will run with administrator rights, so aria2c must be able to verify that file: by its hash, or
/// else by the certificate of each of its servers.
[[nodiscard]] std::optional<aria2w::Error> reasonToRefuseMetalink(std::string_view document);

} // namespace qv::cloud::client
