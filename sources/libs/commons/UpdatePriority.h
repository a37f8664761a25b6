#pragma once

#include <string_view>

namespace qv::commons {

/// How urgently an update should be installed.
enum class UpdatePriority
{
    Unknown,
    Critical,
    Important,
    Maintenance,
    Optional,
};

/// Reads the name of a priority, in any case.
UpdatePriority toUpdatePriority(std::string_view word);

} // namespace qv::commons
