/*
 * Binds the core and the cloud's model by reference, and lists the objects for `workerObjects`;
 * `usernameConnector` and `countriesAndLanguages` are not among them.
 */
#include "client/shell/services/AccountServices.h"

namespace qv::cloud::client {

AccountServices::AccountServices(CoreServices& core, LogInModel& cloudModel)
    : core(core)
    , cloudModel(cloudModel)
{
}

QObjectList AccountServices::workerObjects()
{
    return {&cloudModel,         &cloudLogIn, &daemonModel,      &daemonLogIn,      &logInConnector,
            &autoLogInConnector, &toggles,    &togglesPersistor, &togglesConnector, &remoteTogglesConnector};
}

} // namespace qv::cloud::client
