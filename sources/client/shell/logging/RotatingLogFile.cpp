#include "client/shell/logging/RotatingLogFile.h"

#include "client/common/Conversions.h"
#include "platform/files/RegularFile.h"

#include <utility>

namespace qv::cloud::client {

RotatingLogFile::RotatingLogFile(QDir const& folder, QString const& baseName, qint64 sizeLimit)
    : m_path(folder.filePath(QStringLiteral("%1_1.log").arg(baseName)))
    , m_previousPath(folder.filePath(QStringLiteral("%1_2.log").arg(baseName)))
    , m_sizeLimit(sizeLimit)
{
    folder.mkpath(QStringLiteral("."));
    open();
    m_drain = std::jthread([this](std::stop_token const& stop) { drainUntil(stop); });
}

void RotatingLogFile::append(QByteArray line)
{
    {
        std::scoped_lock const lock(m_queueMutex);
        m_queue.push_back(std::move(line));
    }
    m_queued.notify_one();
}

void RotatingLogFile::flush()
{
    std::scoped_lock const fileLock(m_fileMutex);
    std::unique_lock queueLock(m_queueMutex);
    auto const lines = std::exchange(m_queue, {});
    queueLock.unlock();

    for (auto const& line : lines) {
        write(line);
    }
    if (m_file.isOpen()) {
        m_file.flush();
    }
}

void RotatingLogFile::drainUntil(std::stop_token const& stop)
{
    auto const awaitLines = [&] {
        std::unique_lock lock(m_queueMutex);
        return m_queued.wait(lock, stop, [this] { return !m_queue.empty(); });
    };
    while (awaitLines()) {
        flush();
    }
}

void RotatingLogFile::write(QByteArray const& line)
{
    // Writing to a closed file makes Qt log a warning, which would come straight back here.
    if (!m_file.isOpen()) {
        return;
    }

    m_file.write(line + '\n');
    if (m_file.pos() < m_sizeLimit) {
        return;
    }

    m_file.close();
    QFile::remove(m_previousPath);
    QFile::rename(m_path, m_previousPath);
    open();
}

void RotatingLogFile::open()
{
    // QFile would wait for good for the reader of a pipe in the file's place, and write into a device.
    auto descriptor = platform::openRegularFile(toBoostFilesystemPath(m_path), platform::FileAccess::Append);
    if (!descriptor) {
        return;
    }
    if (m_file.open(descriptor.get(), QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        static_cast<void>(descriptor.release());
    }
}

} // namespace qv::cloud::client
