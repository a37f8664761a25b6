#pragma once

#include "libs/commons/DownloadID.h"
#include "libs/commons/UPID.h"

#include <QString>

#include <optional>

namespace qv::cloud::client {

/// QML hands identifiers over as text, and no exception may leave the slot that takes them. Both give nothing, and log
/// a warning, for a text that is no identifier.
/// @{
[[nodiscard]] std::optional<commons::UPID> parseUpid(QString const& text);
[[nodiscard]] std::optional<commons::DownloadID> parseDownloadId(QString const& text);
/// @}

} // namespace qv::cloud::client
