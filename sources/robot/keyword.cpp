/*
 * Runs a keyword's stored function and builds the values and texts that describe a keyword to a
 * test runner.
 */
#include "robot/keyword.h"

#include <boost/algorithm/string/join.hpp>

#include <utility>

namespace qv::robot::detail {

value_ptr keyword::execute(anyrpc::Value& arguments) const
{
    auto result = function ? function(arguments) : nullptr;
    // A missing `function` and a null pointer returned by it both end here as an empty value, so
    // callers may dereference the result without a check.
    return result ? std::move(result) : make_value();
}

value_ptr make_value(anyrpc::Value value)
{
    return std::make_unique<anyrpc::Value>(std::move(value));
}

anyrpc::Value convert_range_to_anyrpc(std::vector<std::string> const& texts)
{
    return anyrpc::Value::Array(texts.begin(), texts.end());
}

std::string make_keyword_doc(std::string const& documentation, std::vector<std::string> const& argument_documentation)
{
    return "Arguments: " + boost::join(argument_documentation, " ") + "\n\n" + documentation;
}

std::vector<std::string> generate_argument_doc(std::vector<std::string> const& names, std::size_t count)
{
    std::vector<std::string> arguments;
    for (std::size_t index = 0; index < count; ++index) {
        // Names {"a"} with a count of 3 give "a", "arg2", "arg3"; names past the count are
        // dropped.
        arguments.push_back(index < names.size() ? names[index] : "arg" + std::to_string(index + 1));
    }
    return arguments;
}

} // namespace qv::robot::detail
