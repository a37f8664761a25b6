#include "client/common/Configuration.h"

#include "sdk/ClientConfiguration.h"

namespace qv::cloud::client {

Configuration::Configuration()
{
    sdk::ClientConfiguration const defaults;
    m_apiScheme = QString::fromStdString(defaults.scheme);
    m_apiHost = QString::fromStdString(defaults.host);
    m_apiPort = defaults.port;
    m_apiLanguage = QString::fromStdString(defaults.language);
}

template <typename Value>
Value Configuration::get(Value const& field) const
{
    std::scoped_lock const lock(m_mutex);
    return field;
}

template <typename Value, typename Signal>
void Configuration::set(Value& field, Value const& value, Signal signal)
{
    {
        std::scoped_lock const lock(m_mutex);
        if (field == value) {
            return;
        }
        field = value;
    }
    Q_EMIT(this->*signal)(value);
}

QUrl Configuration::downloadLocation() const
{
    return get(m_downloadLocation);
}

void Configuration::setDownloadLocation(QUrl const& location)
{
    set(m_downloadLocation, location, &Configuration::downloadLocationChanged);
}

QUrl Configuration::appLocation() const
{
    return get(m_appLocation);
}

void Configuration::setAppLocation(QUrl const& location)
{
    set(m_appLocation, location, &Configuration::appLocationChanged);
}

QUrl Configuration::contentLocation() const
{
    return get(m_contentLocation);
}

void Configuration::setContentLocation(QUrl const& location)
{
    set(m_contentLocation, location, &Configuration::contentLocationChanged);
}

QUrl Configuration::vstLocation() const
{
    return get(m_vstLocation);
}

void Configuration::setVstLocation(QUrl const& location)
{
    set(m_vstLocation, location, &Configuration::vstLocationChanged);
}

QUrl Configuration::vst64Location() const
{
    return get(m_vst64Location);
}

void Configuration::setVst64Location(QUrl const& location)
{
    set(m_vst64Location, location, &Configuration::vst64LocationChanged);
}

bool Configuration::hideWelcomeScreen() const
{
    return get(m_hideWelcomeScreen);
}

void Configuration::setHideWelcomeScreen(bool value)
{
    set(m_hideWelcomeScreen, value, &Configuration::hideWelcomeScreenChanged);
}

bool Configuration::firstInstallationConfirmed() const
{
    return get(m_firstInstallationConfirmed);
}

void Configuration::setFirstInstallationConfirmed(bool value)
{
    set(m_firstInstallationConfirmed, value, &Configuration::firstInstallationConfirmedChanged);
}

bool Configuration::deleteDownloads() const
{
    return get(m_deleteDownloads);
}

void Configuration::setDeleteDownloads(bool value)
{
    set(m_deleteDownloads, value, &Configuration::deleteDownloadsChanged);
}

int Configuration::listViewStyle() const
{
    return get(m_listViewStyle);
}

void Configuration::setListViewStyle(int value)
{
    set(m_listViewStyle, value, &Configuration::listViewStyleChanged);
}

QString Configuration::lastLoggedInUsername() const
{
    return get(m_lastLoggedInUsername);
}

void Configuration::setLastLoggedInUsername(QString const& text)
{
    set(m_lastLoggedInUsername, text, &Configuration::lastLoggedInUsernameChanged);
}

QString Configuration::additionalOwnedUpids() const
{
    return get(m_additionalOwnedUpids);
}

void Configuration::setAdditionalOwnedUpids(QString const& text)
{
    set(m_additionalOwnedUpids, text, &Configuration::additionalOwnedUpidsChanged);
}

QString Configuration::proxyAddress() const
{
    return get(m_proxyAddress);
}

void Configuration::setProxyAddress(QString const& text)
{
    set(m_proxyAddress, text, &Configuration::proxyAddressChanged);
}

QString Configuration::apiScheme() const
{
    return get(m_apiScheme);
}

void Configuration::setApiScheme(QString const& text)
{
    set(m_apiScheme, text, &Configuration::apiSchemeChanged);
}

QString Configuration::apiHost() const
{
    return get(m_apiHost);
}

void Configuration::setApiHost(QString const& text)
{
    set(m_apiHost, text, &Configuration::apiHostChanged);
}

int Configuration::apiPort() const
{
    return get(m_apiPort);
}

void Configuration::setApiPort(int value)
{
    set(m_apiPort, value, &Configuration::apiPortChanged);
}

QString Configuration::apiLanguage() const
{
    return get(m_apiLanguage);
}

void Configuration::setApiLanguage(QString const& text)
{
    set(m_apiLanguage, text, &Configuration::apiLanguageChanged);
}

QString Configuration::websocketUrl() const
{
    return get(m_websocketUrl);
}

void Configuration::setWebsocketUrl(QString const& text)
{
    set(m_websocketUrl, text, &Configuration::websocketUrlChanged);
}

QString Configuration::apiAppToken() const
{
    return get(m_apiAppToken);
}

void Configuration::setApiAppToken(QString const& text)
{
    set(m_apiAppToken, text, &Configuration::apiAppTokenChanged);
}

} // namespace qv::cloud::client

#include "moc_Configuration.cpp"
