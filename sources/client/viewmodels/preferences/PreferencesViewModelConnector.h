#pragma once

#include <QObject>

namespace qv::cloud::client {

class Configuration;
class PreferencesViewModel;
class Telemetry;

/// Keeps the window's preferences equal to the configuration, whichever side changes, and to the user's consent to
/// usage data. Lives on the GUI thread; the configuration is written on its own.
class PreferencesViewModelConnector final : public QObject
{
public:
    PreferencesViewModelConnector(PreferencesViewModel& viewModel, Configuration& configuration, Telemetry& telemetry);

private:
    template <typename Get, typename Changed, typename Show>
    void follow(Get get, Changed changed, Show show);

    template <typename Setting, typename Property>
    void bindBothWays(Setting setting, Property property);

    void bindUsageData(Telemetry& telemetry);

    PreferencesViewModel& m_viewModel;
    Configuration& m_configuration;
};

} // namespace qv::cloud::client
