/*
 * Converts a `Value` tree to JSON by mutual recursion between `toJson` and the visitor, and gives
 * access to the properties of events already converted. The property functions ask `validateEvent`
 * first, because the library's `at` throws when a field is missing.
 */
#include "uret/queue/Json.h"

#include "uret/Event.h"

#include <cmath>
#include <utility>

namespace qv::uret {

JsonValue ValueToJsonValueVisitor::operator()(Blank) const
{
    return JsonValue::null();
}

JsonValue ValueToJsonValueVisitor::operator()(std::int64_t number) const
{
    return JsonValue::number(number);
}

// Kept apart from the signed case so that large numbers survive: 18446744073709551615 would become
// -1 there.
JsonValue ValueToJsonValueVisitor::operator()(std::uint64_t number) const
{
    return JsonValue::number(number);
}

JsonValue ValueToJsonValueVisitor::operator()(double number) const
{
    return std::isfinite(number) ? JsonValue::number(number) : JsonValue::null();
}

JsonValue ValueToJsonValueVisitor::operator()(std::string const& text) const
{
    return JsonValue::string(text);
}

JsonValue ValueToJsonValueVisitor::operator()(ValueList const& list) const
{
    std::vector<JsonValue> elements;
    elements.reserve(list.size());
    for (auto const& element : list) {
        // Goes back through the visitor, so lists and maps may nest, with the call depth growing
        // by the nesting.
        elements.push_back(toJson(element));
    }
    return JsonValue::array(std::move(elements));
}

JsonValue ValueToJsonValueVisitor::operator()(ValueMap const& map) const
{
    std::vector<std::pair<std::string, JsonValue>> members;
    members.reserve(map.size());
    for (auto const& [name, value] : map) {
        members.emplace_back(name, toJson(value));
    }
    return JsonValue::object(std::move(members));
}

JsonValue toJson(Value const& value)
{
    return std::visit(ValueToJsonValueVisitor{}, value);
}

namespace json {

bool validateEvent(JsonValue const& event)
{
    // The order matters: the first test proves that the field exists and is text, which `at` and
    // `as_string` require. For a value that is no object the field tests yield false, so any JSON
    // may be passed in.
    return event.has_string_field(Event::eventKey) && !event.at(Event::eventKey).as_string().empty()
           && event.has_object_field(Event::propertyKey);
}

bool getProperty(JsonValue const& event, std::string const& name, JsonValue& out)
{
    // A property that is present but null still counts as found. On false, `out` keeps its former
    // value.
    if (!validateEvent(event) || !event.at(Event::propertyKey).has_field(name)) {
        return false;
    }
    out = event.at(Event::propertyKey).at(name);
    return true;
}

bool setProperty(JsonValue& event, std::string const& name, Value const& value)
{
    if (!validateEvent(event)) {
        return false;
    }
    // The index operator adds a missing property and replaces an existing one, whatever its type
    // was.
    event.at(Event::propertyKey)[name] = toJson(value);
    return true;
}

void removeProperty(JsonValue& event, std::string const& name)
{
    // `erase` throws for an unknown name, so the check makes removing an absent property a
    // harmless no-op.
    if (validateEvent(event) && event.at(Event::propertyKey).has_field(name)) {
        event.at(Event::propertyKey).erase(name);
    }
}

JsonValue array(std::vector<JsonValue> values)
{
    return JsonValue::array(std::move(values));
}

} // namespace json
} // namespace qv::uret
