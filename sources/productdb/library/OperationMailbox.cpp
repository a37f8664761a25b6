#include "productdb/library/OperationMailbox.h"

#include <set>

namespace QV::PA {

eError OperationMailbox::startOperation(ClientBase* client, tStart const& start)
{
    std::unique_lock lock(m_operationsMutex);
    ++m_numStartsUnderWay;
    lock.unlock();

    unsigned int id = 0;
    auto const error = start(id);

    lock.lock();
    --m_numStartsUnderWay;
    if (!error) {
        m_operations.emplace(id, client);
    }
    return error;
}

void OperationMailbox::post(tMessageInfo const& info, eError error, OperationData const& data)
{
    tMessage message{info, error, data};
    std::scoped_lock const lock(m_queueMutex);
    m_messages.push_back(std::move(message));
}

void OperationMailbox::deliver()
{
    if (std::unique_lock const lock(m_queueMutex, std::try_to_lock); lock) {
        m_undelivered.splice(m_undelivered.end(), m_messages);
    }

    // An operation may get registered halfway through, and its later messages must not overtake those held back.
    std::set<std::uint32_t> heldBack;
    for (auto message = m_undelivered.begin(); message != m_undelivered.end();) {
        auto const id = message->info.operationId;
        auto const recipient = heldBack.contains(id) ? std::nullopt : takeRecipient(message->info);
        if (!recipient) {
            heldBack.insert(id);
            ++message;
            continue;
        }
        if (*recipient) {
            (*recipient)->onPAOperationMsg(message->info, message->error, message->data);
        }
        message = m_undelivered.erase(message);
    }
}

std::optional<ClientBase*> OperationMailbox::takeRecipient(tMessageInfo const& info)
{
    std::scoped_lock const lock(m_operationsMutex);
    auto const entry = m_operations.find(info.operationId);
    if (entry == m_operations.end()) {
        return m_numStartsUnderWay != 0 ? std::nullopt : std::optional<ClientBase*>(nullptr);
    }
    auto* const client = entry->second;
    if (info.event == eEventFinished) {
        m_operations.erase(entry);
    }
    return client;
}

} // namespace QV::PA
