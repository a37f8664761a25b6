#pragma once

#include <QObject>

namespace qv::cloud::client {

class FeatureTogglesConfiguration;
class FeatureTogglesConfigurationPersistor;
class FeatureTogglesViewModel;

/// Keeps the feature-toggle option the same in the settings, the configuration and the view model. Lives on the worker
/// thread.
class FeatureTogglesConnector final : public QObject
{
public:
    /// Loads the option, and stores every change from then on.
    FeatureTogglesConnector(FeatureTogglesConfiguration& configuration,
                            FeatureTogglesConfigurationPersistor& persistor);

    /// Call it on the view model's thread.
    void connectViewModel(FeatureTogglesViewModel& viewModel);

    void save(bool ignoreRemoteFeatureToggles);

private:
    FeatureTogglesConfiguration& m_configuration;
};

} // namespace qv::cloud::client
