#pragma once

#include "client/productstate/scans/ILogger.h"

namespace qv::cloud::client {

/// Writes to the application's log, in the category of the owned-products retrieval.
class OwnedProductsLogger final : public ILogger
{
public:
    void logDebug(std::string const& message) override;
    void logInfo(std::string const& message) override;
    void logWarning(std::string const& message) override;
    void logError(std::string const& message) override;
};

} // namespace qv::cloud::client
