#pragma once

#include <QObject>

namespace qv::cloud::client {

/// The option on the hidden developer page. Lives on the GUI thread.
class FeatureTogglesViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ignoreRemoteFeatureToggles READ ignoreRemoteFeatureToggles NOTIFY ignoreRemoteFeatureTogglesChanged)

public:
    bool ignoreRemoteFeatureToggles() const { return m_ignoreRemoteFeatureToggles; }
    void setIgnoreRemoteFeatureToggles(bool ignore);

Q_SIGNALS:
    void ignoreRemoteFeatureTogglesChanged(bool ignoreRemoteFeatureToggles);
    void saveRequested(bool ignoreRemoteFeatureToggles);

public Q_SLOTS:
    /// The property follows once the settings have taken the value.
    void save(bool ignoreRemoteFeatureToggles);

private:
    bool m_ignoreRemoteFeatureToggles = false;
};

} // namespace qv::cloud::client
