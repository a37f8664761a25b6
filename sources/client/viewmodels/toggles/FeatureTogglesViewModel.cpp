/*
 * Holds the displayed option and passes a save on as a signal without touching the member, so the
 * property changes only through setIgnoreRemoteFeatureToggles().
 */
#include "client/viewmodels/toggles/FeatureTogglesViewModel.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void FeatureTogglesViewModel::setIgnoreRemoteFeatureToggles(bool ignore)
{
    setAndNotify(this, m_ignoreRemoteFeatureToggles, ignore,
                 &FeatureTogglesViewModel::ignoreRemoteFeatureTogglesChanged);
}

void FeatureTogglesViewModel::save(bool ignoreRemoteFeatureToggles)
{
    Q_EMIT saveRequested(ignoreRemoteFeatureToggles);
}

} // namespace qv::cloud::client

#include "moc_FeatureTogglesViewModel.cpp"
