#pragma once

#include "platform/ShortSocketPath.h"

#include <QLocalServer>
#include <QLockFile>

#include <boost/filesystem/path.hpp>

#include <optional>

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

    /// Where the lock and the socket lie: a folder of the user's own in the root's home, made private when missing. A
    /// later start has to find them by name, so they cannot lie in the run's temporary folder, and must not lie where
    /// another user could have made the folder first. Nothing, logged, when that folder is not ours alone.
    [[nodiscard]] static std::optional<boost::filesystem::path> folder();

Q_SIGNALS:
    void secondInstanceStarted(QStringList const& arguments);

private:
    void acceptSecondInstances();
    QString socketName() const;

    std::optional<boost::filesystem::path> const m_folder;
    QLockFile m_lock;
    platform::ShortSocketPath m_socketPath;
    QLocalServer m_server;
    bool m_primary = false;
};

} // namespace qv::cloud::client
