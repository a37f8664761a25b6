#include "client/shell/startup/SingleInstanceGuard.h"

#include "client/common/Conversions.h"
#include "client/common/FileLocations.h"

#include <QDataStream>
#include <QDebug>
#include <QLocalSocket>

namespace qv::cloud::client {
namespace {

constexpr int timeoutMs = 2000;

QString inTemporaryFolder(char const* name)
{
    return toQString(SystemTemporaryPath::path() / name);
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard()
    : m_lock(inTemporaryFolder("Portavo.lock"))
    , m_socketPath(SystemTemporaryPath::path() / "Portavo.socket")
{
    // Age frees a file that names no owner, as a power cut leaves it. A living owner holds a system lock on the file
    // as well, and keeps it at any age.
    m_lock.setStaleLockTime(timeoutMs);
    m_primary = m_lock.tryLock() || m_lock.error() != QLockFile::LockFailedError;
    if (!m_primary) {
        return;
    }

    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptSecondInstances);
    QLocalServer::removeServer(socketName());
    if (!m_server.listen(socketName())) {
        qWarning() << "Could not listen for other instances:" << m_server.errorString();
    }
}

bool SingleInstanceGuard::sendToPrimary(QStringList const& arguments) const
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    QDataStream stream(&socket);
    stream << arguments;
    return socket.waitForBytesWritten(timeoutMs);
}

void SingleInstanceGuard::acceptSecondInstances()
{
    while (auto* const socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream stream(socket);
            QStringList arguments;
            stream.startTransaction();
            stream >> arguments;
            if (stream.commitTransaction()) {
                Q_EMIT secondInstanceStarted(arguments);
            }
        });
    }
}

QString SingleInstanceGuard::socketName() const
{
    return toQString(m_socketPath.path());
}

} // namespace qv::cloud::client

#include "moc_SingleInstanceGuard.cpp"
