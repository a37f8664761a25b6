#pragma once

#include <QObject>

namespace qv::cloud::client {

class IDravoApplication;
class ILogIn;
class SelfUpdateCheck;

/// Resumes the cloud log-in once the application is known to be up to date. It does so on the thread that says so,
/// which waits for the daemon and the keychain meanwhile.
class AutoLogInConnector final : public QObject
{
public:
    AutoLogInConnector(ILogIn& cloudLogIn, SelfUpdateCheck& selfUpdateCheck, IDravoApplication& daemon);

private:
    void performAutoLogInIfPossible();

    ILogIn& m_cloudLogIn;
    IDravoApplication& m_daemon;
};

} // namespace qv::cloud::client
