/*
 * Keeps the popup's open flag, which both the window and the connector change through the one slot
 * here.
 */
#include "client/viewmodels/account/WelcomePopupViewModel.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void WelcomePopupViewModel::onPopupEnabledChanged(bool enabled)
{
    setAndNotify(this, m_popupEnabled, enabled, &WelcomePopupViewModel::popupEnabledChanged);
}

} // namespace qv::cloud::client

#include "moc_WelcomePopupViewModel.cpp"
