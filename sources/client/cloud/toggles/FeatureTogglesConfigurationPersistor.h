#pragma once

#include <QObject>

class QSettings;

namespace qv::cloud::client {

/// Reads and writes the setting behind `FeatureTogglesConfiguration`. Lives on the thread of the settings.
class FeatureTogglesConfigurationPersistor final : public QObject
{
public:
    explicit FeatureTogglesConfigurationPersistor(QSettings& settings);

    [[nodiscard]] bool ignoreRemoteFeatureToggles() const;
    void setIgnoreRemoteFeatureToggles(bool ignore);

private:
    QSettings& m_settings;
};

} // namespace qv::cloud::client
