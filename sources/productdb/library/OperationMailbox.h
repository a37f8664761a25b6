#pragma once

#include "productdb/common/ClientBase.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>

namespace QV::PA {

/// Carries the messages of operations from the engine's threads to the clients that started them, on the tick thread.
/// No lock is held while a client or the engine runs, so a client may start an operation from its handler.
class OperationMailbox final
{
public:
    using tStart = std::function<eError(unsigned int& id)>;

    /// Runs `start` and, if that succeeds, registers `client` for the operation until its finished message.
    /// The client may be null. Safe to call from any thread.
    eError startOperation(ClientBase* client, tStart const& start);

    /// Queues a copy of the message. Safe to call from any thread.
    void post(tMessageInfo const& info, eError error, OperationData const& data);

    /// Hands the queued messages over, oldest first, and drops those of unknown operations. Never waits for `post`.
    /// Only ever called by one thread.
    void deliver();

private:
    struct tMessage
    {
        tMessageInfo info;
        eError error;
        OperationData data;
    };

    /// Null when the message is to be dropped; nothing when a start that is under way may yet register its operation.
    [[nodiscard]] std::optional<ClientBase*> takeRecipient(tMessageInfo const& info);

    std::mutex m_operationsMutex;
    std::map<std::uint32_t, ClientBase*> m_operations;
    std::size_t m_numStartsUnderWay = 0;

    std::mutex m_queueMutex;
    std::list<tMessage> m_messages;

    /// Only the tick thread touches these.
    std::list<tMessage> m_undelivered;
};

} // namespace QV::PA
