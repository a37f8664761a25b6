#pragma once

#include <string>

namespace QV::FY3 {

/// A line is written when the configured level is at least its own. Higher levels are ever finer detail.
enum eLogLevel : unsigned int
{
    eLogOff = 0,
    eLogError = 1,
    eLogWarning = 2,
    eLogInfo = 3,
    /// An engine operation was entered.
    eLogCall = 4,
    /// A step inside an operation.
    eLogStep = 5,
    eLogEvent = 6,
    eLogDetail = 7,
    eLogTrace = 8,
};

/// Where the engine's log lines go. Safe to call from any thread.
class AbstractLogger
{
public:
    virtual ~AbstractLogger() = default;

    [[nodiscard]] virtual bool loggingEnabled() const = 0;
    virtual void log(std::string const& line, unsigned int level) = 0;
    [[nodiscard]] virtual unsigned int getLogLevel() const = 0;
};

/// The engine's logger, built at the first call.
AbstractLogger& getLogger();

} // namespace QV::FY3
