#include "productdb/library/CommunicationLayer.h"

namespace QV::PA {
namespace {

constexpr std::chrono::seconds kScanTimeout{30};

} // namespace

eError CommunicationLayer::startProductInfoScan(ClientBase* client, bool wait)
{
    auto const start = [&](unsigned int& id) { return startProductInfoScanImpl(id, wait); };
    return startOperation(client, start, eOperationProductInfoScan, kScanTimeout);
}

eError CommunicationLayer::startProductInfoScan(ClientBase* client, std::string const& folder, bool wait)
{
    auto const start = [&](unsigned int& id) { return startProductInfoScanImpl(id, folder, wait); };
    return startOperation(client, start, eOperationProductInfoScan, kScanTimeout);
}

eError CommunicationLayer::startProductScan(ClientBase* client, SNPID const& snpid, eAfterProductScan after, bool wait)
{
    auto const start = [&](unsigned int& id) { return startProductScanImpl(id, snpid, after, wait); };
    return startOperation(client, start, eOperationProductScan, kScanTimeout);
}

eError CommunicationLayer::startProductScan(ClientBase* client, UPID const& upid, eAfterProductScan after, bool wait)
{
    auto const start = [&](unsigned int& id) { return startProductScanImplUpid(id, upid, after, wait); };
    return startOperation(client, start, eOperationProductScan, kScanTimeout);
}

eError CommunicationLayer::startOperation(ClientBase* client, OperationMailbox::tStart const& start,
                                          eEngineOperation /*kind*/, std::chrono::milliseconds /*timeout*/)
{
    // A message to the layer itself would only be queued again.
    return m_mailbox.startOperation(client == this ? nullptr : client, start);
}

void CommunicationLayer::onTimerTick()
{
    m_mailbox.deliver();
}

void CommunicationLayer::onPANotification(eNotification notification, NotificationData& data)
{
    for (auto* client : m_notificationClients) {
        client->onPANotification(notification, data);
    }
}

void CommunicationLayer::onPAOperationMsg(tMessageInfo const& info, eError error, OperationData const& data)
{
    m_mailbox.post(info, error, data);
}

} // namespace QV::PA
