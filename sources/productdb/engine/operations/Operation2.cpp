#include "productdb/engine/operations/Operation2.h"

namespace QV::FY3 {

Operation2::Operation2(eType type)
    : m_type(type)
{
    if (!Task::init()) {
        m_state = eStateInvalid;
    }
}

void Operation2::deInit()
{
    abort(true);
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_numQueuedHandlers == 0; });
    }
    Task::deInit();
}

eOperationResult Operation2::start()
{
    if (!hasService()) {
        return eResultInvalidRequest;
    }
    if (auto expected = eStateIdle; !m_state.compare_exchange_strong(expected, eStateStarting)) {
        return expected == eStateInvalid ? eResultInvalidRequest : eResultAlreadyStarted;
    }
    enqueue([this] {
        changeState(eStateRunning);
        onStartImpl();
    });
    return eResultOk;
}

eOperationResult Operation2::abort(bool wait)
{
    if (isAtRest()) {
        return eResultInvalidRequest;
    }
    if (!m_abortRequested.exchange(true)) {
        enqueue([this] { onAbortImpl(); });
    }
    if (wait) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return isAtRest(); });
    }
    return eResultOk;
}

void Operation2::addMsgHandler(void const* key, tHandler handler)
{
    enqueue([this, key, handler = std::move(handler)] { m_handlers.emplace(key, handler); });
}

void Operation2::removeMsgHandler(void const* key)
{
    enqueue([this, key] { m_handlers.erase(key); });
}

void Operation2::sendMessage(eMessage message, unsigned int value, tMessageData data)
{
    enqueue([this, message, value, data = std::move(data)] {
        for (auto const& [key, handler] : m_handlers) {
            handler(message, value, data);
        }
    });
}

void Operation2::onOperationPaused()
{
    changeState(eStatePaused);
}

void Operation2::onOperationDone(unsigned int result, tMessageData data, bool flagged)
{
    sendMessage(flagged ? eMessageDoneFlagged : eMessageDone, result, std::move(data));
    changeState(eStateIdle);
}

bool Operation2::isAtRest() const
{
    auto const state = getState();
    return state == eStateIdle || state == eStateInvalid;
}

void Operation2::changeState(eState state)
{
    {
        std::scoped_lock const lock(m_mutex);
        if (m_state == state || m_state == eStateInvalid) {
            return;
        }
        m_state = state;
        m_changed.notify_all();
    }
    sendMessage(eMessageStateChanged, state);
}

void Operation2::enqueue(std::function<void()> handler)
{
    auto counted = [self = shared_from_this(), handler = std::move(handler)] {
        try {
            handler();
        } catch (...) {
            self->onHandlerEnded();
            throw;
        }
        self->onHandlerEnded();
    };

    std::scoped_lock const lock(m_mutex);
    if (post(std::move(counted))) {
        ++m_numQueuedHandlers;
    }
}

void Operation2::onHandlerEnded()
{
    std::scoped_lock const lock(m_mutex);
    --m_numQueuedHandlers;
    m_changed.notify_all();
}

} // namespace QV::FY3
