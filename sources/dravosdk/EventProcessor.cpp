#include "dravosdk/EventProcessor.h"

#include "dravosdk/Exception.h"
#include "dravosdk/messenger/Exceptions.h"
#include "platform/LogLine.h"

#include <iostream>
#include <string>

namespace dravo {
namespace {

void report(std::exception const& error)
{
    // One write, so that the line is not torn by another thread's output; the error may quote what the daemon sent.
    std::cerr << qv::platform::escapedForLog(error.what()) + '\n';
}

} // namespace

EventProcessor::EventProcessor(messenger::ISubscriber& subscriber)
    : m_subscriber(subscriber)
{
}

EventProcessor::~EventProcessor()
{
    stop();
}

void EventProcessor::start()
{
    m_thread = std::thread(&EventProcessor::threadFn, this);
}

void EventProcessor::stop()
{
    m_stop = true;
    try {
        m_subscriber.cancel();
    } catch (zmq::error_t const& error) {
        report(error);
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void EventProcessor::registerEventHandler(MessageTypeCase messageCase, Handler handler)
{
    // A swap, so that whatever the earlier handler holds is released after the lock.
    std::scoped_lock const lock(m_handlersMutex);
    m_handlers[messageCase].swap(handler);
}

void EventProcessor::handleEvent(messenger::DravoMessage const& event) const
{
    if (auto const handler = handlerFor(event.message_type_case())) {
        handler(event);
    }
}

EventProcessor::Handler EventProcessor::handlerFor(MessageTypeCase messageCase) const
{
    std::scoped_lock const lock(m_handlersMutex);
    auto const entry = m_handlers.find(messageCase);
    return entry != m_handlers.end() ? entry->second : Handler();
}

void EventProcessor::threadFn()
{
    while (!m_stop) {
        try {
            handleEvent(messenger::channels::receive(m_subscriber).second);
        } catch (Exception const& error) {
            report(error);
        } catch (messenger::UnreadableMessageException const& error) {
            report(error);
        } catch (messenger::CommunicationException const& error) {
            report(error);
            return;
        }
    }
}

} // namespace dravo
