#pragma once

#include "client/productlibrary/PALLogger.h"

namespace qv::cloud::client {

/// Writes the lines of the product library's facade to the application's log, in the default category.
class PALLoggerQT final : public PALLogger
{
public:
    void logDebug(std::string const& message) override;
    void logInfo(std::string const& message) override;
    void logWarning(std::string const& message) override;
};

} // namespace qv::cloud::client
