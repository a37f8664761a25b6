#include "client/common/ApiClientConfig.h"

#include "client/common/ClientVersion.h"
#include "client/common/Configuration.h"

namespace qv::cloud::client {

sdk::ClientConfiguration apiClientConfig(Configuration const& configuration, httptransport::Transport& transport,
                                         std::stop_token shutdown)
{
    sdk::ClientConfiguration client;
    client.scheme = configuration.apiScheme().toStdString();
    client.host = configuration.apiHost().toStdString();
    client.port = configuration.apiPort();
    client.language = configuration.apiLanguage().toStdString();
    client.notificationUrl = configuration.websocketUrl().toStdString();
    client.proxy = configuration.proxyAddress().toStdString();
    client.userAgent = QStringLiteral("Portavo/%1").arg(clientVersionText()).toStdString();
    client.shutdown = std::move(shutdown);
    client.transport = &transport;
    return client;
}

} // namespace qv::cloud::client
