/*
 * Links the window's preferences to their stored settings through member pointers: the constructor
 * names the accessors of both sides, and bindBothWays and follow make the connections. A stored
 * value is shown at once and after each change, while an edit in the window is checked and then
 * handed to the configuration's thread. A mark shared by both directions keeps a shown value from
 * being written back. The plug-in folders go one way only, and usage data is exchanged with the
 * telemetry instead.
 */
#include "client/viewmodels/preferences/PreferencesViewModelConnector.h"

#include "client/common/Configuration.h"
#include "client/common/FileLocations.h"
#include "client/common/LogModel.h"
#include "client/viewmodels/preferences/PreferencesViewModel.h"
#include "uret/application/Telemetry.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace qv::cloud::client {

namespace {

/// The getter, the setter and the change signal of one value.
template <typename Get, typename Set, typename Changed>
struct Accessors
{
    Get get;
    Set set;
    Changed changed;
};

// Deduces the three types from a braced list of member pointers, so the aggregate needs no
// constructor.
template <typename Get, typename Set, typename Changed>
Accessors(Get, Set, Changed) -> Accessors<Get, Set, Changed>;

/// A setting as the view model holds it.
/// @{
template <typename Value>
Value toProperty(Value const& setting)
{
    // Also chosen for a bool, because the template matches it exactly while the overload below
    // would need a promotion to int.
    return setting;
}

// The style of the lists is the only number.
PreferencesViewModel::ListViewStyle toProperty(int setting)
{
    return toListViewStyle(setting);
}
/// @}

bool refuseDownloadFolder(QUrl const& folder, LogModel& log)
{
    constexpr auto context = "qv::cloud::client::PreferencesViewModelConnector";
    auto const reason = reasonToRefuseDownloadFolder(folder);
    if (reason) {
        // The subject is Application because ErrorWarningViewModelConnector drops messages about
        // the account while nobody is signed in.
        log.log({.severity = LogMessage::Severity::Warning,
                 .title = QCoreApplication::translate(context, "Download folder not changed"),
                 .text = downloadFolderRefusal(folder, *reason),
                 .subject = LogMessage::Subject::Application});
    }
    return reason.has_value();
}

} // namespace

PreferencesViewModelConnector::PreferencesViewModelConnector(PreferencesViewModel& viewModel,
                                                             Configuration& configuration, Telemetry& telemetry,
                                                             LogModel& log)
    : m_viewModel(viewModel)
    , m_configuration(configuration)
{
    using C = Configuration;
    using V = PreferencesViewModel;

    // The only setting with a check. The lambda keeps a reference to the log, which therefore has
    // to outlive this connector.
    bindBothWays(Accessors{&C::downloadLocation, &C::setDownloadLocation, &C::downloadLocationChanged},
                 Accessors{&V::downloadLocation, &V::setDownloadLocation, &V::downloadLocationChanged},
                 [&log](QUrl const& folder) { return refuseDownloadFolder(folder, log); });
    bindBothWays(Accessors{&C::appLocation, &C::setAppLocation, &C::appLocationChanged},
                 Accessors{&V::appLocation, &V::setAppLocation, &V::appLocationChanged});
    bindBothWays(Accessors{&C::contentLocation, &C::setContentLocation, &C::contentLocationChanged},
                 Accessors{&V::contentLocation, &V::setContentLocation, &V::contentLocationChanged});
    // One way only: nothing listens to the view model's signals for these two folders.
    follow(&C::vstLocation, &C::vstLocationChanged, std::bind_front(&V::setVstLocation, &viewModel));
    follow(&C::vst64Location, &C::vst64LocationChanged, std::bind_front(&V::setVst64Location, &viewModel));
    bindUsageData(telemetry);
    bindBothWays(Accessors{&C::hideWelcomeScreen, &C::setHideWelcomeScreen, &C::hideWelcomeScreenChanged},
                 Accessors{&V::hideWelcomeScreen, &V::setHideWelcomeScreen, &V::hideWelcomeScreenChanged});
    bindBothWays(Accessors{&C::firstInstallationConfirmed, &C::setFirstInstallationConfirmed,
                           &C::firstInstallationConfirmedChanged},
                 Accessors{&V::firstInstallationConfirmed, &V::setFirstInstallationConfirmed,
                           &V::firstInstallationConfirmedChanged});
    bindBothWays(Accessors{&C::listViewStyle, &C::setListViewStyle, &C::listViewStyleChanged},
                 Accessors{&V::listViewStyle, &V::setListViewStyle, &V::listViewStyleChanged});
    bindBothWays(Accessors{&C::lastLoggedInUsername, &C::setLastLoggedInUsername, &C::lastLoggedInUsernameChanged},
                 Accessors{&V::lastLoggedInUsername, &V::setLastLoggedInUsername, &V::lastLoggedInUsernameChanged});
    bindBothWays(Accessors{&C::additionalOwnedUpids, &C::setAdditionalOwnedUpids, &C::additionalOwnedUpidsChanged},
                 Accessors{&V::additionalOwnedUpids, &V::setAdditionalOwnedUpids, &V::additionalOwnedUpidsChanged});
}

/// Shows a setting now and after each change.
template <typename Get, typename Changed, typename Show>
void PreferencesViewModelConnector::follow(Get get, Changed changed, Show show)
{
    using Stored = std::invoke_result_t<Get, Configuration const&>;

    auto const showSetting = [show](Stored const& value) { show(toProperty(value)); };
    // Connected before the first read, so a change made in between is not lost. With this as the
    // context, the lambda runs on the connector's thread even when the configuration announces
    // from its own.
    connect(&m_configuration, changed, this, showSetting);
    showSetting(std::invoke(get, m_configuration));
}

template <typename Setting, typename Property>
void PreferencesViewModelConnector::bindBothWays(Setting setting, Property property)
{
    // Accepts every value.
    bindBothWays(setting, property, [](auto const&) { return false; });
}

template <typename Setting, typename Property, typename Refuse>
void PreferencesViewModelConnector::bindBothWays(Setting setting, Property property, Refuse refuse)
{
    using Value = std::invoke_result_t<decltype(property.get), PreferencesViewModel const&>;

    // What comes from the configuration is not sent back. It may be out of date by then, and two values that were
    // written in quick succession would chase each other between the threads for ever.
    auto const arriving = std::make_shared<std::optional<Value>>();
    // The mark is shared because both lambdas outlive this function. It is set only while the
    // setter runs, which is enough, as the change signal reaches the slot below before the setter
    // returns. Afterwards the rollback restores the previous mark, normally none.
    auto const show = [this, property, arriving](Value const& value) {
        QScopedValueRollback<std::optional<Value>> const mark{*arriving, value};
        std::invoke(property.set, m_viewModel, value);
    };

    connect(&m_viewModel, property.changed, this,
            [&configuration = m_configuration, setting, arriving, refuse, show](Value const& value) {
                // Example: the configuration announces true, show marks true, the setter emits
                // true, and it stops here. When the user then picks false, the mark is empty and
                // false is stored. Comparing the value, not a mere flag, lets a different value
                // written during the update through.
                if (*arriving == value) {
                    return;
                }
                if (refuse(value)) {
                    // The window already holds the refused value, so the stored one is put back.
                    // Going through show marks it, so the nested change signal ends at the
                    // comparison above and is neither checked nor stored.
                    show(toProperty(std::invoke(setting.get, configuration)));
                    return;
                }
                // Runs the setter on the configuration's thread, possibly after this slot has
                // returned, so the accessors and the value are captured by copy.
                QMetaObject::invokeMethod(&configuration, [&configuration, setting, value] {
                    std::invoke(setting.set, configuration, value);
                });
            });
    // Shows the stored value right away, and the mark keeps that first update from being written
    // back.
    follow(setting.get, setting.changed, show);
}

// The telemetry has no signal, so it is asked only once.
void PreferencesViewModelConnector::bindUsageData(Telemetry& telemetry)
{
    // Called directly on the GUI thread, without the detour through the configuration. The
    // telemetry is held by reference and has to outlive this connector.
    connect(&m_viewModel, &PreferencesViewModel::usageDataEnabledChanged, this,
            [&telemetry](bool enabled) { telemetry.setEnabled(enabled); });
    // If this changes the property, the connection above hands the telemetry the value it has just
    // reported.
    m_viewModel.setUsageDataEnabled(telemetry.isEnabled());
}

} // namespace qv::cloud::client
