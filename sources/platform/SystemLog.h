#pragma once

#include <boost/filesystem/path.hpp>

#include <string_view>

namespace qv::platform {

enum class LogPriority
{
    Error = 3,
    Warning = 4,
    Notice = 5,
};

/// The root's "/var/log/system.log".
[[nodiscard]] boost::filesystem::path systemLogFile();

/// Appends one line to the system log: time, program, process, priority and `text`, escaped by `escapedForLog`.
/// Failures are ignored, and so is a log that is no regular file, which is never waited for. Safe to call from any
/// thread and process.
void writeSystemLog(LogPriority priority, std::string_view text, boost::filesystem::path const& file = systemLogFile());

} // namespace qv::platform
