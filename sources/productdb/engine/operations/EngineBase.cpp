#include "productdb/engine/operations/EngineBase.h"

#include <utility>

namespace QV::FY3 {

PA::eError EngineBase::init()
{
    return PA::ERROR_NO_ERROR;
}

PA::eError EngineBase::deInit()
{
    abortAllOperations(true);
    return PA::ERROR_NO_ERROR;
}

PA::eError EngineBase::registerClient(PA::ClientBase* client)
{
    std::scoped_lock const lock(m_mutex);
    return client && m_clients.insert(client).second ? PA::ERROR_NO_ERROR : PA::ERROR_INVALID_ARGUMENT;
}

PA::eError EngineBase::unregisterClient(PA::ClientBase* client)
{
    std::scoped_lock const lock(m_mutex);
    return m_clients.erase(client) != 0 ? PA::ERROR_NO_ERROR : PA::ERROR_INVALID_ARGUMENT;
}

PA::eError EngineBase::startOperation(PA::ClientBase* client, unsigned int& id, std::shared_ptr<Operation> operation,
                                      bool wait)
{
    {
        // Held over the start, so that neither a message nor an abort meets a half-started operation.
        std::scoped_lock const lock(m_mutex);
        if (m_running.contains(operation->getKind())) {
            return PA::ERROR_OPERATION_RUNNING;
        }
        if (auto const result = operation->start(); result != PA::ERROR_NO_ERROR) {
            return result;
        }
        m_running.emplace(operation->getKind(), tRunning{operation, client});
    }
    id = operation->getID();
    return wait ? operation->waitUntilDone() : PA::ERROR_NO_ERROR;
}

PA::eError EngineBase::abortOperation(PA::eEngineOperation kind, bool wait)
{
    if (kind == PA::eOperationNone) {
        abortAllOperations(false);
        return PA::ERROR_NO_ERROR;
    }

    std::unique_lock lock(m_mutex);
    if (auto const entry = m_running.find(kind); entry != m_running.end()) {
        auto const operation = entry->second.operation;
        operation->abort(wait);
        lock.unlock();
        if (wait) {
            operation->waitUntilDone();
        }
    }
    return PA::ERROR_NO_ERROR;
}

void EngineBase::abortAllOperations(bool wait)
{
    std::unique_lock lock(m_mutex);
    for (auto const& [kind, entry] : m_running) {
        entry.operation->abort(wait);
    }
    decltype(m_running) abandoned;
    if (wait) {
        abandoned.swap(m_running);
    }
    auto const lastFinished = std::move(m_lastFinished);
    lock.unlock();

    for (auto const& [kind, entry] : abandoned) {
        entry.operation->waitUntilDone();
    }
    if (lastFinished) {
        lastFinished->waitUntilDone();
    }
}

void EngineBase::onOperationMsg(Operation& operation, PA::eOperationCBEvent event, PA::eError error,
                                PA::OperationData const& data)
{
    auto const client = findClient(operation);
    bool const finished = event == PA::eEventFinished;

    std::shared_ptr<Operation> previous;
    if (finished) {
        if (client) {
            onOperationDone(operation, error, data);
            previous = retire(operation);
        }
        operation.onRetired();
    }

    if (client && *client) {
        (*client)->onPAOperationMsg({operation.getID(), operation.getKind(), event}, error, data);
    }
    if (client && finished) {
        onOperationReported(operation);
    }
}

void EngineBase::notifyClients(PA::eNotification notification, PA::NotificationData& data) const
{
    std::unique_lock lock(m_mutex);
    auto const clients = m_clients;
    lock.unlock();

    for (auto* client : clients) {
        client->onPANotification(notification, data);
    }
}

std::optional<PA::ClientBase*> EngineBase::findClient(Operation const& operation) const
{
    std::scoped_lock const lock(m_mutex);
    auto const entry = m_running.find(operation.getKind());
    if (entry == m_running.end() || entry->second.operation.get() != &operation) {
        return std::nullopt;
    }
    return entry->second.client;
}

std::shared_ptr<Operation> EngineBase::retire(Operation const& operation)
{
    std::scoped_lock const lock(m_mutex);
    auto const entry = m_running.find(operation.getKind());
    if (entry == m_running.end() || entry->second.operation.get() != &operation) {
        return nullptr;
    }
    return std::exchange(m_lastFinished, std::move(m_running.extract(entry).mapped().operation));
}

} // namespace QV::FY3
