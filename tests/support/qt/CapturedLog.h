#pragma once

#include <QString>
#include <QtGlobal>

#include <mutex>
#include <string>

namespace qv::test {

/// Everything that Qt's logging receives while it lives, from any thread. One at a time.
class CapturedLog
{
public:
    CapturedLog()
        : m_previous(qInstallMessageHandler(&CapturedLog::capture))
    {
        std::scoped_lock const lock(s_mutex);
        s_text.clear();
    }

    ~CapturedLog() { qInstallMessageHandler(m_previous); }

    CapturedLog(CapturedLog const&) = delete;
    CapturedLog& operator=(CapturedLog const&) = delete;

    /// One line for each message.
    [[nodiscard]] std::string text() const
    {
        std::scoped_lock const lock(s_mutex);
        return s_text.toStdString();
    }

private:
    static void capture(QtMsgType, QMessageLogContext const&, QString const& line)
    {
        std::scoped_lock const lock(s_mutex);
        s_text += line + QLatin1Char('\n');
    }

    static inline std::mutex s_mutex;
    static inline QString s_text;
    QtMessageHandler m_previous;
};

} // namespace qv::test
