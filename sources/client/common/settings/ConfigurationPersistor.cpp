/*
 * Carries a `Configuration` to and from the settings by walking its Qt properties, so a newly
 * declared property needs no change here. `load` fills the configuration first and only then
 * connects the notify signals to `storeChanges`. Whichever signal calls it, that slot compares all
 * the properties with `m_known`.
 */
#include "client/common/settings/ConfigurationPersistor.h"

#include "client/common/Configuration.h"

#include <QMetaProperty>
#include <QSettings>

#include <vector>

namespace qv::cloud::client {
namespace {

std::vector<QMetaProperty> configurationProperties()
{
    auto const& meta = Configuration::staticMetaObject;
    std::vector<QMetaProperty> properties;
    // Starts behind the inherited properties, so the `objectName` of `QObject` does not become a
    // setting.
    for (auto index = meta.propertyOffset(); index < meta.propertyCount(); ++index) {
        properties.push_back(meta.property(index));
    }
    return properties;
}

QString settingsKey(QMetaProperty const& property)
{
    auto const name = QString::fromLatin1(property.name());
    return name.front().toUpper() + name.mid(1);
}

} // namespace

ConfigurationPersistor::ConfigurationPersistor(Configuration& configuration, QSettings& settings)
    : m_configuration(configuration)
    , m_settings(settings)
{
}

void ConfigurationPersistor::load()
{
    auto const store = staticMetaObject.method(staticMetaObject.indexOfSlot("storeChanges()"));
    for (auto const& property : configurationProperties()) {
        if (auto value = m_settings.value(settingsKey(property)); value.convert(property.userType())) {
            property.write(&m_configuration, value);
        }
        // Read back instead of taken from `value`, so that a default, or what a setter made of the
        // value, counts as known.
        m_known.insert(settingsKey(property), property.read(&m_configuration));
    }
    for (auto const& property : configurationProperties()) {
        // Properties that share a notify signal get one connection between them.
        connect(&m_configuration, property.notifySignal(), this, store, Qt::UniqueConnection);
    }
}

// Defaults stay out of the file, so that a later version can change them.
void ConfigurationPersistor::storeChanges()
{
    for (auto const& property : configurationProperties()) {
        auto const key = settingsKey(property);
        auto const value = property.read(&m_configuration);
        // Going from 1 to 2 and back to 1 writes both times, since `m_known` follows each change.
        if (std::exchange(m_known[key], value) != value) {
            m_settings.setValue(key, value);
        }
    }
}

} // namespace qv::cloud::client

#include "moc_ConfigurationPersistor.cpp"
