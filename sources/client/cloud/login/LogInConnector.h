#pragma once

#include <QObject>

namespace qv::cloud::client {

class ILogIn;
class LogInModel;

/// Mirrors each of the two log-ins in its model. Lives on the worker thread.
class LogInConnector final : public QObject
{
public:
    LogInConnector(LogInModel& cloudModel, ILogIn& cloudLogIn, LogInModel& daemonModel, ILogIn& daemonLogIn);
};

} // namespace qv::cloud::client
