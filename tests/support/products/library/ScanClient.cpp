/*
 * Collects a scan's callbacks under one mutex and lets a test thread wait for the last of them.
 * Operation messages wake the waiting thread; notifications are only stored, as the result does
 * not depend on them.
 */
#include "tests/support/products/library/ScanClient.h"

#include "tests/support/Wait.h"

namespace qv::test {

using namespace QV::PA;

void ScanClient::onPANotification(eNotification notification, NotificationData& /*data*/)
{
    std::scoped_lock const lock(m_mutex);
    m_notifications.push_back(notification);
}

void ScanClient::onPAOperationMsg(tMessageInfo const& info, eError error, OperationData const& data)
{
    std::scoped_lock const lock(m_mutex);
    m_messages.push_back({info, error, data});
    m_changed.notify_all();
}

eError ScanClient::awaitResult()
{
    std::unique_lock lock(m_mutex);
    // Checked before the first wait too, so a scan that finished earlier is not missed. The test
    // for emptiness protects back().
    auto const finished = [this] { return !m_messages.empty() && m_messages.back().info.event == eEventFinished; };
    return m_changed.wait_for(lock, deadline, finished) ? m_messages.back().error : ERROR_OPERATION_TIMEOUT;
}

std::vector<ScanClient::Message> ScanClient::messages() const
{
    std::scoped_lock const lock(m_mutex);
    return m_messages;
}

std::vector<eNotification> ScanClient::notifications() const
{
    std::scoped_lock const lock(m_mutex);
    return m_notifications;
}

} // namespace qv::test
