#include "standins/tracking/Payload.h"

#include "libs/qvlibs/gp/text/Base64.h"

#include <stdexcept>

namespace standins::tracking {
namespace {

using nlohmann::json;

constexpr std::string_view bodyPrefix = "ip=1&data=";
constexpr std::size_t maxBatchSize = 50;

void require(bool condition, std::string const& complaint)
{
    if (!condition) {
        throw std::invalid_argument(complaint);
    }
}

void requireText(json const& object, std::string const& name)
{
    auto const member = object.find(name);
    require(member != object.end() && member->is_string() && *member != "", "no text \"" + name + '"');
}

void checkEvent(json const& event)
{
    requireText(event, "event");
    require(event.size() == 2 && event.contains("properties"), "an event is a name and properties");
    requireText(event["properties"], "token");
}

void checkAlias(json const& event)
{
    checkEvent(event);
    require(event["event"] == "$create_alias", "only the alias event travels alone");
    requireText(event["properties"], "alias");
    requireText(event["properties"], "distinct_id");
}

void checkBatch(json const& events)
{
    require(!events.empty() && events.size() <= maxBatchSize, "a batch of " + std::to_string(events.size()));
    for (auto const& event : events) {
        checkEvent(event);
    }
}

} // namespace

json decodeTrackingPayload(std::string_view body)
{
    require(body.starts_with(bodyPrefix), "the body has the wrong beginning");

    // Not decoded as a form, which would turn each "+" into a blank.
    auto payload = json::parse(QV::GP::base64ToBinary(body.substr(bodyPrefix.size())));
    if (payload.is_array()) {
        checkBatch(payload);
    } else {
        checkAlias(payload);
    }
    return payload;
}

} // namespace standins::tracking
