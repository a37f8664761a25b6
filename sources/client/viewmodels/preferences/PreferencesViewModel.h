/*
 * Holds the preferences in memory and offers them to QML as properties with a getter, a setter and
 * a change signal. Nothing is loaded or stored here: PreferencesViewModelConnector fills in the
 * values when it is constructed, passes edits on to the configuration or the telemetry, and shows
 * what the configuration changes later. It takes the accessors by address and derives its value
 * types from them, so their signatures matter beyond this class.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <string>

namespace qv::cloud::client {

/// The user's settings, as the window reads and writes them; `Configuration` says what each means. The two plug-in
/// folders are only shown: a value written to them is not stored. Lives on the GUI thread.
class PreferencesViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl downloadLocation READ downloadLocation WRITE setDownloadLocation NOTIFY downloadLocationChanged)
    Q_PROPERTY(QUrl appLocation READ appLocation WRITE setAppLocation NOTIFY appLocationChanged)
    Q_PROPERTY(QUrl contentLocation READ contentLocation WRITE setContentLocation NOTIFY contentLocationChanged)
    Q_PROPERTY(QUrl vstLocation READ vstLocation WRITE setVstLocation NOTIFY vstLocationChanged)
    Q_PROPERTY(QUrl vst64Location READ vst64Location WRITE setVst64Location NOTIFY vst64LocationChanged)
    Q_PROPERTY(bool usageDataEnabled READ usageDataEnabled WRITE setUsageDataEnabled NOTIFY usageDataEnabledChanged)
    Q_PROPERTY(bool hideWelcomeScreen READ hideWelcomeScreen WRITE setHideWelcomeScreen NOTIFY hideWelcomeScreenChanged)
    Q_PROPERTY(bool firstInstallationConfirmed READ firstInstallationConfirmed WRITE setFirstInstallationConfirmed
                   NOTIFY firstInstallationConfirmedChanged)
    Q_PROPERTY(ListViewStyle listViewStyle READ listViewStyle WRITE setListViewStyle NOTIFY listViewStyleChanged)
    Q_PROPERTY(QString lastLoggedInUsername READ lastLoggedInUsername WRITE setLastLoggedInUsername NOTIFY
                   lastLoggedInUsernameChanged)
    Q_PROPERTY(QString additionalOwnedUpids READ additionalOwnedUpids WRITE setAdditionalOwnedUpids NOTIFY
                   additionalOwnedUpidsChanged)

public:
    // The settings store these numbers, Card as 0 and List as 1, so a style inserted before List
    // would change the meaning of settings already stored. The enum is unscoped, which lets a
    // style convert to int without a cast.
    enum ListViewStyle : int
    {
        Card,
        List,
    };
    Q_ENUM(ListViewStyle)

    QUrl downloadLocation() const { return m_downloadLocation; }
    // The getters return by value. The connector uses the return type as the type inside a
    // std::optional, which cannot hold a reference.
    QUrl appLocation() const { return m_appLocation; }
    QUrl contentLocation() const { return m_contentLocation; }
    QUrl vstLocation() const { return m_vstLocation; }
    QUrl vst64Location() const { return m_vst64Location; }
    bool usageDataEnabled() const { return m_usageDataEnabled; }
    bool hideWelcomeScreen() const { return m_hideWelcomeScreen; }
    bool firstInstallationConfirmed() const { return m_firstInstallationConfirmed; }
    ListViewStyle listViewStyle() const { return m_listViewStyle; }
    QString lastLoggedInUsername() const { return m_lastLoggedInUsername; }
    QString additionalOwnedUpids() const { return m_additionalOwnedUpids; }

    // An overload of a getter, setter or signal that the connector binds would make its address
    // ambiguous there, so each of those names has to stay unique in the class.
    void setDownloadLocation(QUrl const& location);
    void setAppLocation(QUrl const& location);
    void setContentLocation(QUrl const& location);
    void setVstLocation(QUrl const& location);
    void setVst64Location(QUrl const& location);
    void setUsageDataEnabled(bool enabled);
    void setHideWelcomeScreen(bool hide);
    void setFirstInstallationConfirmed(bool confirmed);
    void setListViewStyle(ListViewStyle style);
    void setLastLoggedInUsername(QString const& username);
    void setAdditionalOwnedUpids(QString const& upids);

Q_SIGNALS:
    // The signals carry the new value, and the connector stores that argument instead of calling
    // the getter again.
    void downloadLocationChanged(QUrl const& location);
    void appLocationChanged(QUrl const& location);
    void contentLocationChanged(QUrl const& location);
    void vstLocationChanged(QUrl const& location);
    void vst64LocationChanged(QUrl const& location);
    void usageDataEnabledChanged(bool enabled);
    void hideWelcomeScreenChanged(bool hide);
    void firstInstallationConfirmedChanged(bool confirmed);
    void listViewStyleChanged(qv::cloud::client::PreferencesViewModel::ListViewStyle style);
    void lastLoggedInUsernameChanged(QString const& username);
    void additionalOwnedUpidsChanged(QString const& upids);
    // Const, so that the const slot below can emit it.
    void showPreferencesRequested() const;

public Q_SLOTS:
    /// For the application's menu: asks the window to open its preferences dialog.
    void showPreferences() const;

private:
    // The folders are empty URLs until the connector has shown the configured ones.
    QUrl m_downloadLocation;
    QUrl m_appLocation;
    QUrl m_contentLocation;
    QUrl m_vstLocation;
    QUrl m_vst64Location;
    // Comes from the telemetry, not from the configuration; false until the connector has asked.
    bool m_usageDataEnabled = false;
    bool m_hideWelcomeScreen = false;
    bool m_firstInstallationConfirmed = false;
    // The same style that toListViewStyle falls back to.
    ListViewStyle m_listViewStyle = Card;
    QString m_lastLoggedInUsername;
    // Kept as one text, just as it was written; it is not split or parsed here.
    QString m_additionalOwnedUpids;
};

/// The style that the settings store under this number; cards for a number that names none.
[[nodiscard]] PreferencesViewModel::ListViewStyle toListViewStyle(int setting);
/// The name of the enumerator.
[[nodiscard]] std::string toString(PreferencesViewModel::ListViewStyle style);

} // namespace qv::cloud::client
