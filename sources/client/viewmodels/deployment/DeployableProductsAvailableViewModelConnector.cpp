/*
 * Feeds the results of the product check straight into the two flags, full products into "install
 * all" and updates into "update all".
 */
#include "client/viewmodels/deployment/DeployableProductsAvailableViewModelConnector.h"

#include "client/productlists/DeployableProductsAvailableCheck.h"
#include "client/viewmodels/deployment/DeployableProductsAvailableViewModel.h"

namespace qv::cloud::client {

DeployableProductsAvailableViewModelConnector::DeployableProductsAvailableViewModelConnector(
    DeployableProductsAvailableViewModel& viewModel, DeployableProductsAvailableCheck const& check)
{
    // The view model is the receiver, so Qt runs the setters in its thread even if the check emits
    // from another one. Nothing is fetched here: the flags keep their values until the check next
    // emits.
    connect(&check, &DeployableProductsAvailableCheck::deployableFullProductsFound, &viewModel,
            &DeployableProductsAvailableViewModel::setInstallAllEnabled);
    connect(&check, &DeployableProductsAvailableCheck::deployableUpdatesFound, &viewModel,
            &DeployableProductsAvailableViewModel::setUpdateAllEnabled);
}

} // namespace qv::cloud::client
