#pragma once

#include "installer/Exception.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace qv::installer {

/// Matches a function that throws an `Exception` with that code, given as the number that callers see.
inline auto failsWith(int code, testing::Matcher<std::string const&> const& detail = testing::_)
{
    using namespace testing;
    auto const codeOf = [](Exception const& error) { return static_cast<int>(error.type()); };
    return Throws<Exception>(AllOf(ResultOf(codeOf, code), Property(&Exception::detail, detail)));
}

inline std::vector<std::string> namesIn(boost::filesystem::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : boost::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

} // namespace qv::installer
