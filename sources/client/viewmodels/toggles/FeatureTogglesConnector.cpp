/*
 * Passes the option around a loop with the configuration at its centre. The stored value seeds the
 * configuration, a save from the view model changes it, and its change signal then updates both
 * the persistor and the view model.
 */
#include "client/viewmodels/toggles/FeatureTogglesConnector.h"

#include "client/cloud/toggles/FeatureTogglesConfiguration.h"
#include "client/cloud/toggles/FeatureTogglesConfigurationPersistor.h"
#include "client/viewmodels/toggles/FeatureTogglesViewModel.h"

namespace qv::cloud::client {

FeatureTogglesConnector::FeatureTogglesConnector(FeatureTogglesConfiguration& configuration,
                                                 FeatureTogglesConfigurationPersistor& persistor)
    : m_configuration(configuration)
{
    // In this order, loading does not write the setting back.
    configuration.setIgnoreRemoteFeatureToggles(persistor.ignoreRemoteFeatureToggles());
    connect(&configuration, &FeatureTogglesConfiguration::ignoreRemoteFeatureTogglesChanged, &persistor,
            &FeatureTogglesConfigurationPersistor::setIgnoreRemoteFeatureToggles);
}

void FeatureTogglesConnector::connectViewModel(FeatureTogglesViewModel& viewModel)
{
    // With Qt's default connection type, `save` runs on the connector's thread, queued if the view
    // model signals from another one.
    connect(&viewModel, &FeatureTogglesViewModel::saveRequested, this, &FeatureTogglesConnector::save);
    connect(&m_configuration, &FeatureTogglesConfiguration::ignoreRemoteFeatureTogglesChanged, &viewModel,
            &FeatureTogglesViewModel::setIgnoreRemoteFeatureToggles);
    // The signal reports later changes alone, so the present value is copied over by hand.
    viewModel.setIgnoreRemoteFeatureToggles(m_configuration.ignoreRemoteFeatureToggles());
}

void FeatureTogglesConnector::save(bool ignoreRemoteFeatureToggles)
{
    m_configuration.setIgnoreRemoteFeatureToggles(ignoreRemoteFeatureToggles);
}

} // namespace qv::cloud::client
