#pragma once

#include <string>

namespace qv::robot::detail {

/// The two outcomes of "run_keyword", as the structs that a test runner expects.
template <typename Value>
struct robot_return
{
    [[nodiscard]] static Value pass(Value const& result)
    {
        return typename Value::Struct{{"status", "PASS"}, {"return", result.IsValid() ? result : Value("")}};
    }

    [[nodiscard]] static Value fail(std::string const& message)
    {
        return typename Value::Struct{{"status", "FAIL"}, {"error", message}, {"return", ""}};
    }
};

} // namespace qv::robot::detail
