#include "productdb/engine/operations/OperationManager.h"

#include <utility>

namespace QV::FY3 {

OperationManager& OperationManager::get()
{
    static OperationManager s_instance;
    return s_instance;
}

void OperationManager::markInitialized()
{
    std::scoped_lock const lock(m_mutex);
    m_initialized = true;
}

void OperationManager::deInit()
{
    // First, or a scan that finishes just now could start an operation behind the reset.
    std::unique_lock lock(m_mutex);
    m_initialized = false;
    lock.unlock();

    reset();

    lock.lock();
    m_globalClients.clear();
}

void OperationManager::reset()
{
    std::unique_lock lock(m_mutex);
    for (auto const& [id, record] : m_running) {
        record.operation->abort(false);
    }
    m_operationEnded.wait(lock, [this] { return m_running.empty(); });
    auto const finished = std::exchange(m_finished, {});
    lock.unlock();

    for (auto const& [id, record] : finished) {
        record.operation->deInit();
    }
}

eOperationResult OperationManager::addGlobalClient(Client* client)
{
    std::scoped_lock const lock(m_mutex);
    if (!m_initialized) {
        return eResultInvalidRequest;
    }
    return client && m_globalClients.insert(client).second ? eResultOk : eResultInvalidArgument;
}

eOperationResult OperationManager::startOperation(Client* client, OperationDefinition const& definition,
                                                  std::uint32_t& id)
{
    std::scoped_lock const lock(m_mutex);
    if (!m_initialized) {
        return eResultInvalidRequest;
    }
    auto const operation = client ? definition.createOperation() : nullptr;
    if (!operation) {
        return eResultInvalidArgument;
    }

    for (auto& [runningID, record] : m_running) {
        if (record.operation->operator==(*operation)) {
            if (!record.clients.insert(client).second) {
                return eResultInvalidRequest;
            }
            id = runningID;
            return eResultOk;
        }
    }

    addHandlers(*operation, client);
    if (auto const result = operation->start(); result != eResultOk) {
        return result;
    }
    id = operation->getID();
    m_running.emplace(id, tOperation{operation, {client}});
    return eResultOk;
}

eOperationResult OperationManager::abortOperation(Client* client, std::uint32_t id, bool wait)
{
    std::unique_lock lock(m_mutex);
    if (!m_initialized) {
        return eResultInvalidRequest;
    }
    auto const entry = m_running.find(id);
    if (entry == m_running.end()) {
        return eResultInvalidArgument;
    }
    auto& clients = entry->second.clients;
    if (!clients.contains(client)) {
        return eResultInvalidRequest;
    }
    if (clients.size() > 1) {
        clients.erase(client);
        return eResultOk;
    }

    auto const operation = entry->second.operation;
    lock.unlock();
    auto const result = operation->abort(wait);
    if (wait) {
        // Until its last message arrives, the client's next request would be joined to the operation that has ended.
        lock.lock();
        m_operationEnded.wait(lock, [&] { return !m_running.contains(id); });
    }
    return result;
}

void OperationManager::addHandlers(Operation2& operation, Client* client)
{
    tOperationInfo const info{operation.getID(), operation.getType()};
    if (!m_globalClients.contains(client)) {
        operation.addMsgHandler(client, std::bind_front(&Client::onOperationMsg, client, info));
    }
    operation.addMsgHandler(this, std::bind_front(&OperationManager::onOperationMsg, this, info));
}

void OperationManager::onOperationMsg(tOperationInfo info, Operation2::eMessage message, unsigned int value,
                                      Operation2::tMessageData const& data)
{
    std::scoped_lock const lock(m_mutex);
    auto const entry = m_running.find(info.id);
    if (entry == m_running.end()) {
        return;
    }
    for (auto* client : m_globalClients) {
        client->onOperationMsg(info, message, value, data);
    }

    bool const becameIdle = message == Operation2::eMessageStateChanged && value == Operation2::eStateIdle;
    if (becameIdle || message == Operation2::eMessageError) {
        entry->second.operation->removeMsgHandler(this);
        m_finished.insert(m_running.extract(entry));
        m_operationEnded.notify_all();
    }
}

} // namespace QV::FY3
