#pragma once

#include <string>

namespace qv::cloud::client {

/// Where the retrieval of the owned products writes its lines, in UTF-8. Called from any thread.
class ILogger
{
public:
    virtual ~ILogger() = default;

    virtual void logDebug(std::string const& message) = 0;
    virtual void logInfo(std::string const& message) = 0;
    virtual void logWarning(std::string const& message) = 0;
    virtual void logError(std::string const& message) = 0;
};

} // namespace qv::cloud::client
