#pragma once

#include "client/common/Conversions.h"
#include "libs/commons/VersionNumber.h"

namespace qv::cloud::client {

inline constexpr commons::VersionNumber s_clientVersion{1, 13, 2, 135, true};

/// The version as the user reads it: "1.13.2 (R135)".
inline QString clientVersionText()
{
    return QStringLiteral("%1 (R%2)").arg(toQString(s_clientVersion, 3)).arg(s_clientVersion.build);
}

} // namespace qv::cloud::client
