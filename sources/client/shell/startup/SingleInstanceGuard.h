#pragma once

#include "platform/ShortSocketPath.h"

#include <QLocalServer>
#include <QLockFile>

namespace qv::cloud::client {

/// Lets one instance per root be the primary one, and lets later ones hand it their arguments. Lives on the GUI thread.
class SingleInstanceGuard final : public QObject
{
    Q_OBJECT

public:
    /// Becomes the primary instance unless a living process is.
    SingleInstanceGuard();

    bool isPrimary() const { return m_primary; }

    /// Returns whether the primary instance could be reached.
    bool sendToPrimary(QStringList const& arguments) const;

Q_SIGNALS:
    void secondInstanceStarted(QStringList const& arguments);

private:
    void acceptSecondInstances();
    QString socketName() const;

    QLockFile m_lock;
    platform::ShortSocketPath m_socketPath;
    QLocalServer m_server;
    bool m_primary = false;
};

} // namespace qv::cloud::client
