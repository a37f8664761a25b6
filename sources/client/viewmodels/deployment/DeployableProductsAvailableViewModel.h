#pragma once

#include <QObject>

namespace qv::cloud::client {

/// Whether "install all" and "update all" have anything to do. Lives on the GUI thread.
class DeployableProductsAvailableViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool installAllEnabled READ installAllEnabled NOTIFY installAllEnabledChanged)
    Q_PROPERTY(bool updateAllEnabled READ updateAllEnabled NOTIFY updateAllEnabledChanged)

public:
    bool installAllEnabled() const { return m_installAllEnabled; }
    bool updateAllEnabled() const { return m_updateAllEnabled; }

    void setInstallAllEnabled(bool enabled);
    void setUpdateAllEnabled(bool enabled);

Q_SIGNALS:
    void installAllEnabledChanged(bool enabled);
    void updateAllEnabledChanged(bool enabled);

private:
    bool m_installAllEnabled = false;
    bool m_updateAllEnabled = false;
};

} // namespace qv::cloud::client
