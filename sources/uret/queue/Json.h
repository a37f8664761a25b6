#pragma once

#include "uret/Value.h"

#include <cpprest/json.h>

#include <string>
#include <vector>

namespace qv::uret {

using JsonValue = web::json::value;

/// Converts one case of a `Value`. Numbers that JSON cannot express become null.
struct ValueToJsonValueVisitor
{
    JsonValue operator()(Blank) const;
    JsonValue operator()(std::int64_t number) const;
    JsonValue operator()(std::uint64_t number) const;
    JsonValue operator()(double number) const;
    JsonValue operator()(std::string const& text) const;
    JsonValue operator()(ValueList const& list) const;
    JsonValue operator()(ValueMap const& map) const;
};

[[nodiscard]] JsonValue toJson(Value const& value);

/// Access to events in the form in which they are queued, cached and sent. A value that `validateEvent` refuses has
/// no properties and is never changed.
namespace json {

/// True for an object with a non-empty text "event" and an object "properties".
[[nodiscard]] bool validateEvent(JsonValue const& event);

[[nodiscard]] bool getProperty(JsonValue const& event, std::string const& name, JsonValue& out);
bool setProperty(JsonValue& event, std::string const& name, Value const& value);
void removeProperty(JsonValue& event, std::string const& name);

[[nodiscard]] JsonValue array(std::vector<JsonValue> values);

} // namespace json
} // namespace qv::uret
