#pragma once

#include "robot/anyrpc/Value.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv::robot::detail {

using anyrpc_value_deleter = std::default_delete<anyrpc::Value>;
using value_ptr = std::unique_ptr<anyrpc::Value, anyrpc_value_deleter>;

/// Takes the array of arguments. An empty value stands for no result.
using keyword_function = std::function<value_ptr(anyrpc::Value&)>;

/// Something that a test runner can call, without its name.
struct keyword
{
    std::string documentation;
    std::vector<std::string> argument_documentation; ///< Its size is the keyword's argument count.
    std::vector<std::string> argument_names;
    keyword_function function;

    /// Never null; an empty `function` gives an empty value.
    [[nodiscard]] value_ptr execute(anyrpc::Value& arguments) const;
};

/// Hands a finished keyword to whoever keeps it.
using keyword_inserter = std::function<void(std::string const& name, keyword const&)>;

[[nodiscard]] value_ptr make_value(anyrpc::Value value = {});

[[nodiscard]] anyrpc::Value convert_range_to_anyrpc(std::vector<std::string> const& texts);

[[nodiscard]] std::string make_keyword_doc(std::string const& documentation,
                                           std::vector<std::string> const& argument_documentation);

/// Exactly `count` names: the given ones as far as they go, then "arg" with the position counted from 1.
[[nodiscard]] std::vector<std::string> generate_argument_doc(std::vector<std::string> const& names, std::size_t count);

} // namespace qv::robot::detail
