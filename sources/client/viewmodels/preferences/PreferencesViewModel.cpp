/*
 * Implements the setters of the preferences, which all hand the member, the new value and the
 * matching change signal to setAndNotify. That signal is what PreferencesViewModelConnector
 * listens to, so a setter that changed its member without it would leave the stored setting
 * behind. The two functions at the end translate the list style from its stored number and into a
 * name.
 */
#include "client/viewmodels/preferences/PreferencesViewModel.h"

#include "client/common/Notify.h"

namespace qv::cloud::client {

void PreferencesViewModel::setDownloadLocation(QUrl const& location)
{
    setAndNotify(this, m_downloadLocation, location, &PreferencesViewModel::downloadLocationChanged);
}

void PreferencesViewModel::setAppLocation(QUrl const& location)
{
    setAndNotify(this, m_appLocation, location, &PreferencesViewModel::appLocationChanged);
}

void PreferencesViewModel::setContentLocation(QUrl const& location)
{
    setAndNotify(this, m_contentLocation, location, &PreferencesViewModel::contentLocationChanged);
}

void PreferencesViewModel::setVstLocation(QUrl const& location)
{
    // The connector does not listen to this signal or to that of the 64-bit folder, so a value
    // written here lasts only until the configuration announces its next one.
    setAndNotify(this, m_vstLocation, location, &PreferencesViewModel::vstLocationChanged);
}

void PreferencesViewModel::setVst64Location(QUrl const& location)
{
    setAndNotify(this, m_vst64Location, location, &PreferencesViewModel::vst64LocationChanged);
}

void PreferencesViewModel::setUsageDataEnabled(bool enabled)
{
    setAndNotify(this, m_usageDataEnabled, enabled, &PreferencesViewModel::usageDataEnabledChanged);
}

void PreferencesViewModel::setHideWelcomeScreen(bool hide)
{
    setAndNotify(this, m_hideWelcomeScreen, hide, &PreferencesViewModel::hideWelcomeScreenChanged);
}

void PreferencesViewModel::setFirstInstallationConfirmed(bool confirmed)
{
    setAndNotify(this, m_firstInstallationConfirmed, confirmed,
                 &PreferencesViewModel::firstInstallationConfirmedChanged);
}

void PreferencesViewModel::setListViewStyle(ListViewStyle style)
{
    setAndNotify(this, m_listViewStyle, style, &PreferencesViewModel::listViewStyleChanged);
}

void PreferencesViewModel::setLastLoggedInUsername(QString const& username)
{
    setAndNotify(this, m_lastLoggedInUsername, username, &PreferencesViewModel::lastLoggedInUsernameChanged);
}

void PreferencesViewModel::setAdditionalOwnedUpids(QString const& upids)
{
    setAndNotify(this, m_additionalOwnedUpids, upids, &PreferencesViewModel::additionalOwnedUpidsChanged);
}

void PreferencesViewModel::showPreferences() const
{
    // The slot is const, so the signal has to be declared const as well.
    Q_EMIT showPreferencesRequested();
}

PreferencesViewModel::ListViewStyle toListViewStyle(int setting)
{
    // 1 gives List; 0 gives Card, and so does a number without a style, such as 7 or -1.
    return setting == PreferencesViewModel::List ? PreferencesViewModel::List : PreferencesViewModel::Card;
}

std::string toString(PreferencesViewModel::ListViewStyle style)
{
    return style == PreferencesViewModel::List ? "List" : "Card";
}

} // namespace qv::cloud::client

#include "moc_PreferencesViewModel.cpp"
