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
        auto const task = client.retrieveOwnedProducts(session);
        m_canceler.add(task);

        std::set<commons::UPID> upids;
        for (auto const& product : task.get())
            upids.insert(product.upid);
        return upids;
    } catch (std::exception const& exception) {
        m_logger.logWarning(std::string("Retrieving the owned products failed: ") + exception.what());
        return {};
    }
}

void HalvexAPIClient::cancelForQuit()
{
    m_canceler.close();
}

} // namespace qv::cloud::client
