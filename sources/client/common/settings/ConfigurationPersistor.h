#pragma once

#include <QMap>
#include <QObject>
#include <QVariant>

class QSettings;

namespace qv::cloud::client {

class Configuration;

/// Keeps every property of the `Configuration` in the setting of the same name, capitalised: `downloadLocation` in
/// "DownloadLocation". Lives on the thread of the settings.
class ConfigurationPersistor final : public QObject
{
    Q_OBJECT

public:
    ConfigurationPersistor(Configuration& configuration, QSettings& settings);

    /// Hands the stored values to the configuration, which announces them, and stores every change from then on.
    /// A value that is missing or of the wrong kind leaves the default.
    void load();

private Q_SLOTS:
    void storeChanges();

private:
    Configuration& m_configuration;
    QSettings& m_settings;
    QMap<QString, QVariant> m_known;
};

} // namespace qv::cloud::client
