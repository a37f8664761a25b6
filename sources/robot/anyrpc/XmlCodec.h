#pragma once

#include "robot/anyrpc/AnyRpcException.h"
#include "robot/anyrpc/Value.h"

#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

/// The XML form of calls, replies and values.
namespace anyrpc::xml {

struct Call
{
    std::string methodName;
    Value::Array parameters;
};

/// Throws an `AnyRpcException` for anything but a well-formed call.
[[nodiscard]] Call ReadCall(std::string_view text);

[[nodiscard]] std::string WriteResponse(Value const& result);
[[nodiscard]] std::string WriteFault(AnyRpcException const& fault);

/// Reads a `value` element. Throws an `AnyRpcException` for a malformed one and for dates and binary data.
[[nodiscard]] Value ReadValue(pugi::xml_node element);

/// Appends a `value` element. Characters that XML cannot hold are left out of strings.
void AppendValue(pugi::xml_node parent, Value const& value);

} // namespace anyrpc::xml
