/*
 * Keeps one message under a read-write lock and announces it only after the lock is released,
 * because a directly connected reader would otherwise deadlock in lastMessage().
 */
#include "client/viewmodels/messages/ErrorWarningViewModel.h"

namespace qv::cloud::client {

void ErrorWarningViewModel::setLogMessage(LogMessage message)
{
    {
        QWriteLocker const lock{&m_lock};
        m_message = std::move(message);
    }
    Q_EMIT modelUpdated();
}

void ErrorWarningViewModel::withdrawLogMessage(LogMessage::Subject subject)
{
    {
        QWriteLocker const lock{&m_lock};
        // An empty message counts as withdrawn already, so nothing is announced for it.
        if (m_message.subject != subject || m_message == LogMessage{}) {
            return;
        }
        m_message = {};
    }
    Q_EMIT modelUpdated();
}

LogMessage ErrorWarningViewModel::lastMessage() const
{
    QReadLocker const lock{&m_lock};
    return m_message;
}

} // namespace qv::cloud::client

#include "moc_ErrorWarningViewModel.cpp"
