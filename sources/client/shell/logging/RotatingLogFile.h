#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace qv::cloud::client {

/// A log in two files: "<base name>_1.log" grows up to a limit and then replaces "<base name>_2.log".
///
/// A thread of its own does the writing, so that a slow disk holds up nobody who logs. Safe to call from any thread.
class RotatingLogFile final
{
public:
    RotatingLogFile(QDir const& folder, QString const& baseName, qint64 sizeLimit);

    void append(QByteArray line);

    /// Returns once everything appended so far is in the file.
    void flush();

private:
    void drainUntil(std::stop_token const& stop);
    void write(QByteArray const& line);
    void open();

    QString const m_path;
    QString const m_previousPath;
    qint64 const m_sizeLimit;

    /// Taken before `m_queueMutex`, so that lines reach the file in their order.
    std::mutex m_fileMutex;
    /// Opened from a descriptor, so it has no name of its own.
    QFile m_file;

    std::mutex m_queueMutex;
    std::condition_variable_any m_queued;
    std::vector<QByteArray> m_queue;

    std::jthread m_drain;
};

} // namespace qv::cloud::client
