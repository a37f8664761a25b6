/*
 * Ties the model's request to the view model's flag.
 */
#include "client/viewmodels/account/WelcomePopupViewModelConnector.h"

#include "client/viewmodels/account/IWelcomePopupModel.h"
#include "client/viewmodels/account/WelcomePopupViewModel.h"

namespace qv::cloud::client {

WelcomePopupViewModelConnector::WelcomePopupViewModelConnector(WelcomePopupViewModel& viewModel,
                                                               IWelcomePopupModel& model)
{
    // The signal carries no argument, so the lambda supplies the `true`. With the view model as
    // context object, Qt drops the connection when it is destroyed, before the captured reference
    // could dangle.
    auto const open = [&viewModel] { viewModel.onPopupEnabledChanged(true); };
    connect(&model, &IWelcomePopupModel::showWelcomePopup, &viewModel, open, Qt::DirectConnection);
}

} // namespace qv::cloud::client
