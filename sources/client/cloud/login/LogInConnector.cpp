#include "client/cloud/login/LogInConnector.h"

#include "client/cloud/login/ILogIn.h"
#include "client/cloud/login/LogInModel.h"

namespace qv::cloud::client {

namespace {

void mirror(ILogIn& logIn, LogInModel& model)
{
    QObject::connect(&logIn, &ILogIn::authenticationStateChanged, &model, &LogInModel::setAuthenticationState);
    QObject::connect(&logIn, &ILogIn::errorChanged, &model, &LogInModel::setError);
}

} // namespace

LogInConnector::LogInConnector(LogInModel& cloudModel, ILogIn& cloudLogIn, LogInModel& daemonModel, ILogIn& daemonLogIn)
{
    mirror(cloudLogIn, cloudModel);
    mirror(daemonLogIn, daemonModel);
}

} // namespace qv::cloud::client
