/*
 * Reacts to the result of an account creation: a failure ends it at once, otherwise the volumes
 * are checked and the popup is requested if the monitor then counts none. The count must be read
 * after the check.
 */
#include "client/viewmodels/account/WelcomePopupModel.h"

#include "client/productstate/media/IVolumeMonitor.h"

namespace qv::cloud::client {

WelcomePopupModel::WelcomePopupModel(IVolumeMonitor& volumeMonitor)
    : m_volumeMonitor(volumeMonitor)
{
}

void WelcomePopupModel::onAccountCreationResult(HalvexApi::Result const& result)
{
    if (result.status == HalvexApi::Result::Status::Failure) {
        return;
    }

    // The monitor may not be following the volumes yet.
    m_volumeMonitor.checkAllVolumes();
    if (m_volumeMonitor.count() == 0) {
        Q_EMIT showWelcomePopup();
    }
}

} // namespace qv::cloud::client
