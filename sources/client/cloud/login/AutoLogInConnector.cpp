#include "client/cloud/login/AutoLogInConnector.h"

#include "client/cloud/login/IDravoApplication.h"
#include "client/cloud/login/ILogIn.h"
#include "client/cloud/selfupdate/SelfUpdateCheck.h"

namespace qv::cloud::client {

AutoLogInConnector::AutoLogInConnector(ILogIn& cloudLogIn, SelfUpdateCheck& selfUpdateCheck, IDravoApplication& daemon)
    : m_cloudLogIn(cloudLogIn)
    , m_daemon(daemon)
{
    connect(&selfUpdateCheck, &SelfUpdateCheck::upToDate, this, &AutoLogInConnector::performAutoLogInIfPossible,
            Qt::DirectConnection);
}

void AutoLogInConnector::performAutoLogInIfPossible()
{
    // Only the password can sign the daemon in, so the user has to be asked for it.
    if (m_daemon.isDaemonInstalled() && !m_daemon.loggedIn()) {
        return;
    }

    m_cloudLogIn.autoLogIn();
}

} // namespace qv::cloud::client
