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
    if (!enter(operation, client)) {
        return PA::ERROR_OPERATION_RUNNING;
    }

    // Without the lock, since the operation may report to its client, or end, before its start returns.
    if (auto const result = operation->start(); result != PA::ERROR_NO_ERROR) {
        withdraw(*operation);
        return result;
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

bool EngineBase::enter(std::shared_ptr<Operation> const& operation, PA::ClientBase* client)
{
    std::scoped_lock const lock(m_mutex);
    if (m_running.contains(operation->getKind())) {
        return false;
    }
    // Under the lock, so that an abort that finds the operation is heard by it.
    operation->markRunning();
    m_running.emplace(operation->getKind(), tRunning{operation, client});
    return true;
}

void EngineBase::withdraw(Operation const& operation)
{
    std::scoped_lock const lock(m_mutex);
    if (auto const entry = m_running.find(operation.getKind());
        entry != m_running.end() && entry->second.operation.get() == &operation) {
        m_running.erase(entry);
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
