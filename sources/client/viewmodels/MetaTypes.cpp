/*
 * Registers the state enumerations of three view models. `registerQmlTypes` repeats two of them,
 * which is harmless, as Qt then returns the same id.
 */
#include "client/viewmodels/MetaTypes.h"

#include "client/viewmodels/account/AccountCreationViewModel.h"
#include "client/viewmodels/changelog/ChangelogViewModel.h"
#include "client/viewmodels/login/LogInViewModel.h"

namespace qv::cloud::client {

void registerViewModelsMetaTypes()
{
    qRegisterMetaType<AccountCreationViewModel::State>();
    qRegisterMetaType<ChangelogViewModel::State>();
    qRegisterMetaType<LogInViewModel::AuthenticationState>();
}

} // namespace qv::cloud::client
