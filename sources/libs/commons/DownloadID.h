#pragma once

#include "libs/commons/Uuid.h"

namespace qv::commons {

/// Identifies one downloadable item: a product or an update in one version.
using DownloadID = BasicUuid<struct DownloadIDTag>;

/// @throws std::invalid_argument as `toUuid` does.
constexpr DownloadID toDownloadID(std::string_view text)
{
    return {toUuid(text).bytes};
}

} // namespace qv::commons
