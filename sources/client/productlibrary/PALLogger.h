#pragma once

#include <string>

namespace qv::cloud::client {

/// Where the product library's facade writes its lines. Called from any thread.
class PALLogger
{
public:
    virtual ~PALLogger() = default;

    virtual void logDebug(std::string const& message) = 0;
    virtual void logInfo(std::string const& message) = 0;
    virtual void logWarning(std::string const& message) = 0;
};

} // namespace qv::cloud::client
