#pragma once

#include "libs/commons/Uuid.h"

namespace qv::commons {

/// Identifies one product, in every version.
using UPID = BasicUuid<struct UPIDTag>;

/// @throws std::invalid_argument as `toUuid` does.
constexpr UPID toUPID(std::string_view text)
{
    return {toUuid(text).bytes};
}

inline UPID randomUPID()
{
    return {randomUuid().bytes};
}

} // namespace qv::commons
