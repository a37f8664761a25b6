#include "platform/SystemLog.h"

#include "platform/LogLine.h"
#include "platform/Root.h"
#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <string>
#include <tuple>

namespace qv::platform {

namespace {

constexpr unsigned privateToUser = 0600;

std::string timestamp()
{
    auto const now = std::time(nullptr);
    std::tm fields{};
    ::gmtime_r(&now, &fields);
    std::array<char, sizeof("2000-01-01T00:00:00Z")> text{};
    return {text.data(), std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &fields)};
}

char const* toString(LogPriority priority)
{
    switch (priority) {
    case LogPriority::Error:
        return "Error";
    case LogPriority::Warning:
        return "Warning";
    case LogPriority::Notice:
        break;
    }
    return "Notice";
}

} // namespace

void writeSystemLog(LogPriority priority, std::string_view text, boost::filesystem::path const& file)
{
    // Texts quote file names, and a line break in one must not forge an entry.
    auto const line = timestamp() + ' ' + program_invocation_short_name + '[' + std::to_string(::getpid()) + "] <"
                      + toString(priority) + ">: " + escapedForLog(text);

    boost::system::error_code ignored;
    boost::filesystem::create_directories(file.parent_path(), ignored);
    // Without O_NONBLOCK a named pipe in the log's place would hold every caller until it had a reader.
    auto const log = FileDescriptor::open(file, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY, privateToUser);
    struct stat status = {};
    if (log && ::fstat(log.get(), &status) == 0 && S_ISREG(status.st_mode)) {
        std::ignore = log.writeAll(line + '\n');
    }
}

boost::filesystem::path systemLogFile()
{
    return systemPath("/var/log/system.log");
}

} // namespace qv::platform
