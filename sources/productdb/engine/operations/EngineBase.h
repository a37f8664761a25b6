#pragma once

#include "productdb/common/ClientBase.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/engine/operations/Operation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace QV::FY3 {

/// The engine's books of clients and running operations. Safe to call from any thread.
///
/// Clients are called on the thread that reports, which may be the one that starts the operation, and never while the
/// engine holds its lock. They must not start or abort operations from there.
class EngineBase : public SupportsLogging
{
public:
    EngineBase() = default;
    EngineBase(EngineBase const&) = delete;
    EngineBase& operator=(EngineBase const&) = delete;

    virtual PA::eError init();
    virtual PA::eError deInit();

    /// Registered clients receive the notifications.
    virtual PA::eError registerClient(PA::ClientBase* client);
    virtual PA::eError unregisterClient(PA::ClientBase* client);

    /// The operation is booked, with its client, before it starts, so that whatever it reports from its start reaches
    /// the client. With `wait`, returns after the operation's last message, with its result.
    PA::eError startOperation(PA::ClientBase* client, unsigned int& id, std::shared_ptr<Operation> operation,
                              bool wait);

    /// `eOperationNone` asks all operations to abort, and never waits.
    PA::eError abortOperation(PA::eEngineOperation kind, bool wait);

    /// With `wait`, the clients hear nothing more of their operations.
    void abortAllOperations(bool wait);

    /// Called by the operations. The end of one is booked before its client hears of it, so that the client's next
    /// step finds the engine ready.
    void onOperationMsg(Operation& operation, PA::eOperationCBEvent event, PA::eError error,
                        PA::OperationData const& data);

protected:
    /// Called while the operation still counts as running.
    virtual void onOperationDone(Operation& /*operation*/, PA::eError /*error*/, PA::OperationData const& /*data*/) {}

    /// Called when the operation's client has its last message.
    virtual void onOperationReported(Operation& /*operation*/) {}

    void notifyClients(PA::eNotification notification, PA::NotificationData& data) const;

private:
    struct tRunning
    {
        std::shared_ptr<Operation> operation;
        PA::ClientBase* client = nullptr;
    };

    /// Books the operation as running for `client`; false when one of its kind runs already.
    [[nodiscard]] bool enter(std::shared_ptr<Operation> const& operation, PA::ClientBase* client);

    /// Takes a failed start off the books, unless it has ended and left them by itself.
    void withdraw(Operation const& operation);

    /// Nothing for an operation that is not on the books.
    [[nodiscard]] std::optional<PA::ClientBase*> findClient(Operation const& operation) const;

    /// Hands back the previous last finished operation, whose destruction may wait for its thread.
    [[nodiscard]] std::shared_ptr<Operation> retire(Operation const& operation);

    mutable std::mutex m_mutex;
    std::set<PA::ClientBase*> m_clients;
    /// One per kind.
    std::map<PA::eEngineOperation, tRunning> m_running;
    /// An operation cannot be destroyed by its own thread, so it stays until the next one finishes.
    std::shared_ptr<Operation> m_lastFinished;
};

} // namespace QV::FY3
