#include "client/cloud/login/RememberLastLoggedInUsernameConnector.h"

#include "client/cloud/login/ILogIn.h"
#include "client/common/Configuration.h"
#include "client/common/LoggingCategories.h"

namespace qv::cloud::client {

RememberLastLoggedInUsernameConnector::RememberLastLoggedInUsernameConnector(Configuration& configuration,
                                                                             ILogIn& cloudLogIn)
    : m_configuration(configuration)
{
    connect(&cloudLogIn, &ILogIn::userSuccessfullyLoggedIn, this,
            &RememberLastLoggedInUsernameConnector::saveLastLoggedInUsername);
}

void RememberLastLoggedInUsernameConnector::saveLastLoggedInUsername(QString const& username)
{
    // An automatic log-in comes without a name.
    if (!username.isEmpty()) {
        m_configuration.setLastLoggedInUsername(username);
    }

    qCDebug(lcLogin) << "LastLoggedInUsername" << m_configuration.lastLoggedInUsername();
}

} // namespace qv::cloud::client
