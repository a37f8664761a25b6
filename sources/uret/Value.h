#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace qv::uret {

struct Value;

using Blank = std::monostate;
using ValueList = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

/// The value of one property of a usage event. There is no boolean case: yes and no travel as 1 and 0, or as text.
struct Value : std::variant<Blank, std::int64_t, std::uint64_t, double, std::string, ValueList, ValueMap>
{
    using variant::variant;
};

} // namespace qv::uret
