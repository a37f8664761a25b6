#pragma once

#include <optional>
#include <string>

namespace qv::test {

/// Sets an environment variable, or unsets it, and puts the old state back at the end of the scope.
class ScopedEnvironment
{
public:
    ScopedEnvironment(std::string name, std::optional<std::string> const& value);
    ~ScopedEnvironment();

    ScopedEnvironment(ScopedEnvironment const&) = delete;
    ScopedEnvironment& operator=(ScopedEnvironment const&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

} // namespace qv::test
