/*
 * Collects the UPIDs of an account's products from the cloud into a set, which merges duplicates.
 * An exception during the request becomes a warning and an empty set, so the result alone does not
 * tell a failure from an account without products.
 */
#include "client/productstate/scans/HalvexAPIClient.h"

#include "client/productstate/scans/ILogger.h"
#include "sdk/Client.h"

namespace qv::cloud::client {

HalvexAPIClient::HalvexAPIClient(ConfigurationProvider configuration, ILogger& logger)
    : m_configuration(std::move(configuration))
    , m_logger(logger)
{
}

std::set<commons::UPID> HalvexAPIClient::retrieveOwnedProducts(sdk::Session& session) const
{
    auto const configuration = m_configuration();
    try {
        sdk::Client const client(configuration.appToken, configuration.clientConfiguration);
        std::set<commons::UPID> upids;
        for (auto const& product : client.retrieveOwnedProducts(session).get()) {
            upids.insert(product.upid);
        }
        return upids;
    } catch (std::exception const& exception) {
        m_logger.logWarning(std::string("Retrieving the owned products failed: ") + exception.what());
        // UPIDs gathered before the failure are dropped, so no partial set gets out.
        return {};
    }
}

} // namespace qv::cloud::client
