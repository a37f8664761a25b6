#pragma once

#include <QObject>

namespace qv::cloud::client {

class Configuration;
class LogModel;
class PreferencesViewModel;
class Telemetry;

/// Keeps the window's preferences equal to the configuration, whichever side changes, and to the user's consent to
/// usage data. A download folder that downloads must not go to is refused: the preferences keep the configured one, and
/// `log` tells the user which folder and why. Lives on the GUI thread; the configuration is written on its own.
class PreferencesViewModelConnector final : public QObject
{
public:
    PreferencesViewModelConnector(PreferencesViewModel& viewModel, Configuration& configuration, Telemetry& telemetry,
                                  LogModel& log);

private:
    template <typename Get, typename Changed, typename Show>
    void follow(Get get, Changed changed, Show show);

    template <typename Setting, typename Property>
    void bindBothWays(Setting setting, Property property);

    /// The same, but a value of the window's for which `refuse` is true is not stored, and the window shows the stored
    /// one again.
    template <typename Setting, typename Property, typename Refuse>
    void bindBothWays(Setting setting, Property property, Refuse refuse);

    void bindUsageData(Telemetry& telemetry);

    PreferencesViewModel& m_viewModel;
    Configuration& m_configuration;
};

} // namespace qv::cloud::client
