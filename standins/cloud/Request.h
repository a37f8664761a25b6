#pragma once

#include <map>
#include <string>

namespace standins::cloud {

/// An HTTP request as it arrived.
struct Request
{
    std::string method;
    std::string path;
    /// Without the "?".
    std::string query;
    /// By their names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;

    /// Empty when the request has no such header.
    [[nodiscard]] std::string header(std::string const& lowerCaseName) const
    {
        auto const entry = headers.find(lowerCaseName);
        return entry != headers.end() ? entry->second : std::string{};
    }
};

} // namespace standins::cloud
