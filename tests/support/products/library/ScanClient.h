#pragma once

#include "productdb/common/ClientBase.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace qv::test {

/// Records what one scan tells its client. Safe to call from any thread.
class ScanClient : public QV::PA::ClientBase
{
public:
    struct Message
    {
        QV::PA::tMessageInfo info;
        QV::PA::eError error;
        QV::PA::OperationData data;
    };

    void onPANotification(QV::PA::eNotification notification, QV::PA::NotificationData& data) override;
    void onPAOperationMsg(QV::PA::tMessageInfo const& info, QV::PA::eError error,
                          QV::PA::OperationData const& data) override;

    /// The result of the scan, or `ERROR_OPERATION_TIMEOUT` if it has not finished by the tests' deadline.
    [[nodiscard]] QV::PA::eError awaitResult();

    [[nodiscard]] std::vector<Message> messages() const;
    [[nodiscard]] std::vector<QV::PA::eNotification> notifications() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Message> m_messages;
    std::vector<QV::PA::eNotification> m_notifications;
};

} // namespace qv::test
