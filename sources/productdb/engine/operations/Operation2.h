#pragma once

#include "productdb/common/SupportsLogging.h"
#include "productdb/engine/operations/MessageData.h"
#include "productdb/engine/scheduling/Task.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace QV::FY3 {

/// What starting or aborting an `Operation2` gives.
enum eOperationResult
{
    eResultOk = 0,
    eResultUnknownError = 1,
    eResultInvalidArgument = 2,
    eResultInvalidRequest = 3,
    eResultInvalidState = 4,
    eResultAlreadyStarted = 5,
    eResultTimeout = 6,
};

/// Work that runs on its own strand of the task scheduler and reports to the handlers attached to it.
///
/// It has to be owned by a `std::shared_ptr`: whatever is queued on the strand shares that ownership, so an operation
/// is never destroyed under one of its handlers. Safe to call from any thread; the strand itself must not wait.
class Operation2 : public Task, public SupportsLogging, public std::enable_shared_from_this<Operation2>
{
public:
    enum eType : std::uint32_t
    {
        eTypeProductResourceScan = 7,
    };

    enum eState : std::uint32_t
    {
        /// Not started yet, or finished.
        eStateIdle = 0,
        eStateStarting = 1,
        eStateRunning = 2,
        eStatePausing = 4,
        eStatePaused = 5,
        /// The scheduler granted no service, so the operation can never start.
        eStateInvalid = 6,
    };

    enum eMessage : std::uint32_t
    {
        /// Carries the new state.
        eMessageStateChanged = 0,
        /// Carries a step code.
        eMessageProgress = 1,
        /// These two carry the result code.
        eMessageDone = 2,
        eMessageDoneFlagged = 3,
        /// Carries an error code.
        eMessageError = 4,
    };

    using tMessageData = std::shared_ptr<PA::MessageData>;
    using tHandler = std::function<void(eMessage message, unsigned int value, tMessageData const& data)>;

    explicit Operation2(eType type);

    /// Aborts, waits until nothing is left on the strand, and gives the service back.
    void deInit() override;

    /// Whether the two would do the same work.
    [[nodiscard]] virtual bool operator==(Operation2 const& other) const = 0;

    [[nodiscard]] eOperationResult start();
    eOperationResult abort(bool wait);

    /// A key that has a handler keeps it.
    void addMsgHandler(void const* key, tHandler handler);
    void removeMsgHandler(void const* key);
    void sendMessage(eMessage message, unsigned int value, tMessageData data = {});

    [[nodiscard]] eType getType() const { return m_type; }
    [[nodiscard]] eState getState() const { return m_state; }

protected:
    virtual void onStartImpl() = 0;
    virtual void onPauseImpl() = 0;
    virtual void onResumeImpl() = 0;
    virtual void onAbortImpl() = 0;

    virtual void onOperationPaused();
    virtual void onOperationDone(unsigned int result, tMessageData data, bool flagged);

private:
    [[nodiscard]] bool isAtRest() const;
    void changeState(eState state);
    void enqueue(std::function<void()> handler);
    void onHandlerEnded();

    eType const m_type;
    std::atomic<eState> m_state = eStateIdle;
    std::atomic<bool> m_abortRequested = false;

    /// Only the strand touches these.
    std::map<void const*, tHandler> m_handlers;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_numQueuedHandlers = 0;
};

} // namespace QV::FY3
