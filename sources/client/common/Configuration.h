#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <mutex>

namespace qv::cloud::client {

/// The application's settings as they are now; `ConfigurationPersistor` loads and stores them.
///
/// Safe to use from any thread. A setter that changes its value emits the change signal on the caller's thread.
class Configuration final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl downloadLocation READ downloadLocation WRITE setDownloadLocation NOTIFY downloadLocationChanged)
    Q_PROPERTY(QUrl appLocation READ appLocation WRITE setAppLocation NOTIFY appLocationChanged)
    Q_PROPERTY(QUrl contentLocation READ contentLocation WRITE setContentLocation NOTIFY contentLocationChanged)
    Q_PROPERTY(QUrl vstLocation READ vstLocation WRITE setVstLocation NOTIFY vstLocationChanged)
    Q_PROPERTY(QUrl vst64Location READ vst64Location WRITE setVst64Location NOTIFY vst64LocationChanged)
    Q_PROPERTY(bool hideWelcomeScreen READ hideWelcomeScreen WRITE setHideWelcomeScreen NOTIFY hideWelcomeScreenChanged)
    Q_PROPERTY(bool firstInstallationConfirmed READ firstInstallationConfirmed WRITE setFirstInstallationConfirmed
                   NOTIFY firstInstallationConfirmedChanged)
    Q_PROPERTY(bool deleteDownloads READ deleteDownloads WRITE setDeleteDownloads NOTIFY deleteDownloadsChanged)
    Q_PROPERTY(int listViewStyle READ listViewStyle WRITE setListViewStyle NOTIFY listViewStyleChanged)
    Q_PROPERTY(QString lastLoggedInUsername READ lastLoggedInUsername WRITE setLastLoggedInUsername NOTIFY
                   lastLoggedInUsernameChanged)
    Q_PROPERTY(QString additionalOwnedUpids READ additionalOwnedUpids WRITE setAdditionalOwnedUpids NOTIFY
                   additionalOwnedUpidsChanged)
    Q_PROPERTY(QString proxyAddress READ proxyAddress WRITE setProxyAddress NOTIFY proxyAddressChanged)
    Q_PROPERTY(QString apiScheme READ apiScheme WRITE setApiScheme NOTIFY apiSchemeChanged)
    Q_PROPERTY(QString apiHost READ apiHost WRITE setApiHost NOTIFY apiHostChanged)
    Q_PROPERTY(int apiPort READ apiPort WRITE setApiPort NOTIFY apiPortChanged)
    Q_PROPERTY(QString apiLanguage READ apiLanguage WRITE setApiLanguage NOTIFY apiLanguageChanged)
    Q_PROPERTY(QString websocketUrl READ websocketUrl WRITE setWebsocketUrl NOTIFY websocketUrlChanged)
    Q_PROPERTY(QString apiAppToken READ apiAppToken WRITE setApiAppToken NOTIFY apiAppTokenChanged)

public:
    Configuration();

    QUrl downloadLocation() const;
    QUrl appLocation() const;
    QUrl contentLocation() const;
    QUrl vstLocation() const;
    QUrl vst64Location() const;
    bool hideWelcomeScreen() const;
    /// Whether the user has agreed to the installation folders once.
    bool firstInstallationConfirmed() const;
    /// Whether an installer is deleted once it has succeeded.
    bool deleteDownloads() const;
    /// 0 for cards, 1 for a list.
    int listViewStyle() const;
    QString lastLoggedInUsername() const;
    /// Products that count as owned whatever the cloud says, separated by white space.
    QString additionalOwnedUpids() const;
    /// Empty for no proxy.
    QString proxyAddress() const;
    QString apiScheme() const;
    QString apiHost() const;
    int apiPort() const;
    QString apiLanguage() const;
    QString websocketUrl() const;
    QString apiAppToken() const;

public Q_SLOTS:
    void setDownloadLocation(QUrl const& location);
    void setAppLocation(QUrl const& location);
    void setContentLocation(QUrl const& location);
    void setVstLocation(QUrl const& location);
    void setVst64Location(QUrl const& location);
    void setHideWelcomeScreen(bool value);
    void setFirstInstallationConfirmed(bool value);
    void setDeleteDownloads(bool value);
    void setListViewStyle(int value);
    void setLastLoggedInUsername(QString const& text);
    void setAdditionalOwnedUpids(QString const& text);
    void setProxyAddress(QString const& text);
    void setApiScheme(QString const& text);
    void setApiHost(QString const& text);
    void setApiPort(int value);
    void setApiLanguage(QString const& text);
    void setWebsocketUrl(QString const& text);
    void setApiAppToken(QString const& text);

Q_SIGNALS:
    void downloadLocationChanged(QUrl const& location);
    void appLocationChanged(QUrl const& location);
    void contentLocationChanged(QUrl const& location);
    void vstLocationChanged(QUrl const& location);
    void vst64LocationChanged(QUrl const& location);
    void hideWelcomeScreenChanged(bool value);
    void firstInstallationConfirmedChanged(bool value);
    void deleteDownloadsChanged(bool value);
    void listViewStyleChanged(int value);
    void lastLoggedInUsernameChanged(QString const& text);
    void additionalOwnedUpidsChanged(QString const& text);
    void proxyAddressChanged(QString const& text);
    void apiSchemeChanged(QString const& text);
    void apiHostChanged(QString const& text);
    void apiPortChanged(int value);
    void apiLanguageChanged(QString const& text);
    void websocketUrlChanged(QString const& text);
    void apiAppTokenChanged(QString const& text);

private:
    template <typename Value>
    Value get(Value const& field) const;

    template <typename Value, typename Signal>
    void set(Value& field, Value const& value, Signal signal);

    mutable std::mutex m_mutex;
    QUrl m_downloadLocation;
    QUrl m_appLocation;
    QUrl m_contentLocation;
    QUrl m_vstLocation;
    QUrl m_vst64Location;
    bool m_hideWelcomeScreen = false;
    bool m_firstInstallationConfirmed = false;
    bool m_deleteDownloads = true;
    int m_listViewStyle = 0;
    QString m_lastLoggedInUsername;
    QString m_additionalOwnedUpids;
    QString m_proxyAddress;
    QString m_apiScheme;
    QString m_apiHost;
    int m_apiPort = 0;
    QString m_apiLanguage;
    QString m_websocketUrl;
    QString m_apiAppToken;
};

} // namespace qv::cloud::client
