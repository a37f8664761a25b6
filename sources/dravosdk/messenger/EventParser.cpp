/*
 * Rejects an envelope whose payload is not the expected one, with one text for an empty envelope
 * and another that gives the number of the case found.
 */
#include "dravosdk/messenger/EventParser.h"

#include "dravosdk/Exception.h"

#include <string>

namespace dravo::messenger::event_parser {

void handleUnspecifiedEvent(DravoMessage const& event)
{
    if (event.message_type_case() == DravoMessage::MESSAGE_TYPE_NOT_SET) {
        throw Exception("event_parser::handleUnspecifiedEvent(): Received empty message");
    }
    throw Exception("event_parser::handleUnspecifiedEvent(): Received unexpected event type: "
                    + std::to_string(event.message_type_case()));
}

} // namespace dravo::messenger::event_parser
