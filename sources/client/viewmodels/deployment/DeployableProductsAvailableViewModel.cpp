/*
 * Keeps two independent flags, each with its own change signal. Both start false, so neither
 * action is offered until a setter says otherwise, and setting one leaves the other alone.
 */
#include "client/viewmodels/deployment/DeployableProductsAvailableViewModel.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void DeployableProductsAvailableViewModel::setInstallAllEnabled(bool enabled)
{
    setAndNotify(this, m_installAllEnabled, enabled, &DeployableProductsAvailableViewModel::installAllEnabledChanged);
}

void DeployableProductsAvailableViewModel::setUpdateAllEnabled(bool enabled)
{
    setAndNotify(this, m_updateAllEnabled, enabled, &DeployableProductsAvailableViewModel::updateAllEnabledChanged);
}

} // namespace qv::cloud::client

#include "moc_DeployableProductsAvailableViewModel.cpp"
