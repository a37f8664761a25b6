#pragma once

#include "productdb/engine/operations/Operation2.h"
#include "productdb/engine/operations/OperationDefinition.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace QV::FY3 {

/// Starts operations for clients, joins a request to an equal operation that already runs, and tells its global
/// clients of every message. Safe to call from any thread, but not from a global client's handler.
class OperationManager final
{
public:
    struct tOperationInfo
    {
        std::uint32_t id = 0;
        Operation2::eType type{};
    };

    class Client
    {
    public:
        virtual ~Client() = default;

        /// Called on the operation's strand.
        virtual void onOperationMsg(tOperationInfo info, Operation2::eMessage message, unsigned int value,
                                    Operation2::tMessageData const& data) = 0;
    };

    static OperationManager& get();

    void markInitialized();

    /// As `reset`; also drops the global clients and refuses all requests from then on.
    void deInit();

    /// Aborts all operations and returns when none of them holds a service of the scheduler any more.
    void reset();

    [[nodiscard]] eOperationResult addGlobalClient(Client* client);

    /// A client that joins a running operation gets its id, but no messages.
    [[nodiscard]] eOperationResult startOperation(Client* client, OperationDefinition const& definition,
                                                  std::uint32_t& id);

    /// Only detaches the client while others still want the operation.
    eOperationResult abortOperation(Client* client, std::uint32_t id, bool wait);

private:
    struct tOperation
    {
        std::shared_ptr<Operation2> operation;
        std::set<Client*> clients;
    };

    OperationManager() = default;

    void addHandlers(Operation2& operation, Client* client);
    void onOperationMsg(tOperationInfo info, Operation2::eMessage message, unsigned int value,
                        Operation2::tMessageData const& data);

    std::mutex m_mutex;
    std::condition_variable m_operationEnded;
    bool m_initialized = false;
    std::map<std::uint32_t, tOperation> m_running;
    std::map<std::uint32_t, tOperation> m_finished;
    std::set<Client*> m_globalClients;
};

} // namespace QV::FY3
