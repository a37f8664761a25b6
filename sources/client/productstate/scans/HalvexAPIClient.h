#pragma once

#include "client/productstate/scans/IHalvexAPIClient.h"
#include "sdk/ClientConfiguration.h"

#include <functional>
#include <string>

namespace qv::cloud::client {

class ILogger;

struct HalvexAPIConfiguration
{
    std::string appToken;
    sdk::ClientConfiguration clientConfiguration;
};

/// Makes a cloud client for each request, so that a change of the settings reaches the next one.
class HalvexAPIClient final : public IHalvexAPIClient
{
public:
    /// Called on the thread of each request.
    using ConfigurationProvider = std::function<HalvexAPIConfiguration()>;

    HalvexAPIClient(ConfigurationProvider configuration, ILogger& logger);

    [[nodiscard]] std::set<commons::UPID> retrieveOwnedProducts(sdk::Session& session) const override;

private:
    ConfigurationProvider const m_configuration;
    ILogger& m_logger;
};

} // namespace qv::cloud::client
