#pragma once

#include "productdb/common/DownloadTypes.h"
#include "productdb/database/json/Value.h"
#include "productdb/database/updates/UpdateInfo2.h"

#include <functional>
#include <optional>

namespace QV::FY3 {

/// False drops a file set from its download, silently. May be empty.
using FileSetFilter = std::function<bool(PA::DownloadFileSetInfo const&)>;

/// Reads one artifact of the cloud's download metadata. A rejected artifact gives nothing; every problem is logged.
[[nodiscard]] std::optional<UpdateInfo2> readUM2Protocol(JSON::Object const& artifact,
                                                         FileSetFilter const& fileSetFilter);

} // namespace QV::FY3
