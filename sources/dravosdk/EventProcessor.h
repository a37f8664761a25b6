#pragma once

#include "definition/DRAVOMessage.pb.h"
#include "dravosdk/messenger/ISubscriber.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace dravo {

/// Runs the event thread, which hands each of the daemon's events to the handler for its kind. Handlers may be
/// registered from any thread, also by a handler; `start` and `stop` belong to the owner.
class EventProcessor
{
public:
    using MessageTypeCase = messenger::DravoMessage::MessageTypeCase;
    /// May throw `dravo::Exception`, which is written to standard error, and nothing else.
    using Handler = std::function<void(messenger::DravoMessage const&)>;

    /// The subscriber must outlive the processor.
    explicit EventProcessor(messenger::ISubscriber& subscriber);
    ~EventProcessor();

    void start();

    /// Ends the thread for good, once a handler that is running has returned.
    void stop();

    /// Replaces any earlier handler of that case.
    void registerEventHandler(MessageTypeCase messageCase, Handler handler);

    /// Ignores an event that has no handler.
    void handleEvent(messenger::DravoMessage const& event) const;

private:
    void threadFn();
    [[nodiscard]] Handler handlerFor(MessageTypeCase messageCase) const;

    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    messenger::ISubscriber& m_subscriber;
    mutable std::mutex m_handlersMutex;
    std::unordered_map<MessageTypeCase, Handler> m_handlers;
};

} // namespace dravo
