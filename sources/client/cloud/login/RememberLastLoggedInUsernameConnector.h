#pragma once

#include <QObject>

namespace qv::cloud::client {

class Configuration;
class ILogIn;

/// Keeps the name of the last user who signed in by hand in the settings. Lives on the GUI thread.
class RememberLastLoggedInUsernameConnector final : public QObject
{
public:
    RememberLastLoggedInUsernameConnector(Configuration& configuration, ILogIn& cloudLogIn);

private:
    void saveLastLoggedInUsername(QString const& username);

    Configuration& m_configuration;
};

} // namespace qv::cloud::client
