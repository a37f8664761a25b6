#pragma once

#include "client/shell/logging/RotatingLogFile.h"

#include <optional>

namespace qv::cloud::client {

/// Gives Qt's log messages the application's pattern.
void setLogMessagePattern();

/// While it exists, every Qt log message also goes to Portavo's log files, as one line whose control characters are
/// escaped (`platform::escapedForLog`), and so to the handler before it. At most one at a time.
///
/// `QV_CLIENT_DISABLE_FILE_LOGGING` switches the files off, though not the escaping, and `QV_CLIENT_LOG_FILE_LOCATION`
/// names another folder.
class FileLogger final
{
public:
    FileLogger();
    ~FileLogger();

private:
    std::optional<RotatingLogFile> m_file;
};

} // namespace qv::cloud::client
