#include "productdb/library/CommunicationLayer.h"

namespace QV::PA {

eError CommunicationLayer::startProductInfoScan(ClientBase* client, bool wait)
{
    return startOperation(client, [&](unsigned int& id) { return startProductInfoScanImpl(id, wait); });
}

eError CommunicationLayer::startProductInfoScan(ClientBase* client, std::string const& folder, bool wait)
{
    return startOperation(client, [&](unsigned int& id) { return startProductInfoScanImpl(id, folder, wait); });
}

eError CommunicationLayer::startProductScan(ClientBase* client, SNPID const& snpid, eAfterProductScan after, bool wait)
{
    return startOperation(client, [&](unsigned int& id) { return startProductScanImpl(id, snpid, after, wait); });
}

eError CommunicationLayer::startProductScan(ClientBase* client, UPID const& upid, eAfterProductScan after, bool wait)
{
    return startOperation(client, [&](unsigned int& id) { return startProductScanImplUpid(id, upid, after, wait); });
}

eError CommunicationLayer::startOperation(ClientBase* client, OperationMailbox::tStart const& start)
{
    // A message to the layer itself would only be queued again.
    return m_mailbox.startOperation(client == this ? nullptr : client, start);
}

void CommunicationLayer::onTimerTick()
{
    m_mailbox.deliver();
}

void CommunicationLayer::onPAOperationMsg(tMessageInfo const& info, eError error, OperationData const& data)
{
    m_mailbox.post(info, error, data);
}

} // namespace QV::PA
