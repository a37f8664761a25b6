#pragma once

#include <QObject>

#include <atomic>

namespace qv::cloud::client {

/// The hidden developer option to ignore the cloud's feature toggles. Written on the worker thread; may be read from
/// any.
class FeatureTogglesConfiguration final : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] bool ignoreRemoteFeatureToggles() const;
    void setIgnoreRemoteFeatureToggles(bool ignore);

Q_SIGNALS:
    void ignoreRemoteFeatureTogglesChanged(bool ignore);

private:
    std::atomic<bool> m_ignoreRemoteFeatureToggles{false};
};

} // namespace qv::cloud::client
