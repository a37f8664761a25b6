#include "client/cloud/toggles/FeatureTogglesConfiguration.h"

namespace qv::cloud::client {

bool FeatureTogglesConfiguration::ignoreRemoteFeatureToggles() const
{
    return m_ignoreRemoteFeatureToggles;
}

void FeatureTogglesConfiguration::setIgnoreRemoteFeatureToggles(bool ignore)
{
    if (m_ignoreRemoteFeatureToggles.exchange(ignore) != ignore) {
        Q_EMIT ignoreRemoteFeatureTogglesChanged(ignore);
    }
}

} // namespace qv::cloud::client

#include "moc_FeatureTogglesConfiguration.cpp"
