#include "client/cloud/toggles/FeatureTogglesConfigurationPersistor.h"

#include <QSettings>

namespace qv::cloud::client {

namespace {

/// Meaningless on purpose, so that the option does not catch the eye of someone who browses the settings.
constexpr auto ignoreRemoteFeatureTogglesKey = "e81f4d0c27a93b65f0d8c14e7a2b96d3c5f08e17";

} // namespace

FeatureTogglesConfigurationPersistor::FeatureTogglesConfigurationPersistor(QSettings& settings)
    : m_settings(settings)
{
}

bool FeatureTogglesConfigurationPersistor::ignoreRemoteFeatureToggles() const
{
    return m_settings.value(QLatin1String{ignoreRemoteFeatureTogglesKey}).toBool();
}

void FeatureTogglesConfigurationPersistor::setIgnoreRemoteFeatureToggles(bool ignore)
{
    m_settings.setValue(QLatin1String{ignoreRemoteFeatureTogglesKey}, ignore);
}

} // namespace qv::cloud::client
