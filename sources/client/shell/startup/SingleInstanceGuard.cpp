#include "client/shell/startup/SingleInstanceGuard.h"

#include "client/common/Conversions.h"
#include "platform/Root.h"
#include "platform/files/Files.h"

#include <QDataStream>
#include <QDebug>
#include <QLocalSocket>

#include <optional>

namespace qv::cloud::client {
namespace {

constexpr int timeoutMs = 2000;
constexpr auto folderName = "com.velmora.Portavo";

/// QLockFile would be held by what is no lock in its place. Without a folder of ours there is no lock, and every start
/// is the primary one.
QString lockPath(std::optional<boost::filesystem::path> const& folder)
{
    if (!folder) {
        qWarning() << "Starting without a guard against a second instance: there is no folder of ours for its lock";
        return {};
    }
    auto const lock = *folder / "Portavo.lock";
    if (platform::removeWhatIsNoLock(lock)) {
        qWarning() << "Removed" << lock.c_str() << "in a lock's place: it is no lock that Portavo made";
    }
    return toQString(lock);
}

/// The arguments of a later instance once all of them have arrived. Qt's own reading of a list reserves room for as
/// many texts as the stream announces, so four bytes from any program of the user would end the primary instance. Each
/// text takes at least its length, so a list that announces more than have arrived is not complete yet.
std::optional<QStringList> readArguments(QLocalSocket& socket)
{
    constexpr qint64 lengthBytes = sizeof(quint32);
    auto const available = socket.bytesAvailable();
    QDataStream stream(&socket);
    stream.startTransaction();
    quint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count > (available - lengthBytes) / lengthBytes) {
        stream.rollbackTransaction();
        return std::nullopt;
    }
    QStringList arguments;
    for (quint32 index = 0; index < count && stream.status() == QDataStream::Ok; ++index) {
        QString argument;
        stream >> argument;
        arguments.append(argument);
    }
    return stream.commitTransaction() ? std::optional(arguments) : std::nullopt;
}

} // namespace

SingleInstanceGuard::SingleInstanceGuard()
    : m_folder(folder())
    , m_lock(lockPath(m_folder))
    , m_socketPath(m_folder.value_or(boost::filesystem::path()) / "Portavo.socket")
{
    // Age frees a file that names no owner, as a power cut leaves it. A living owner holds a system lock on the file
    // as well, and keeps it at any age.
    m_lock.setStaleLockTime(timeoutMs);
    m_primary = m_lock.tryLock() || m_lock.error() != QLockFile::LockFailedError;
    if (!m_primary || !m_folder) {
        return;
    }

    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::acceptSecondInstances);
    QLocalServer::removeServer(socketName());
    if (!m_server.listen(socketName())) {
        qWarning() << "Could not listen for other instances:" << m_server.errorString();
    }
}

std::optional<boost::filesystem::path> SingleInstanceGuard::folder()
{
    return platform::privateFolder(platform::standardFolder(platform::StandardFolder::UserCaches) / folderName);
}

bool SingleInstanceGuard::sendToPrimary(QStringList const& arguments) const
{
    if (!m_folder) {
        return false;
    }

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
            if (auto const arguments = readArguments(*socket)) {
                Q_EMIT secondInstanceStarted(*arguments);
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
