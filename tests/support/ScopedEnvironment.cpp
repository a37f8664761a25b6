/*
 * Remembers a variable's state, changes it, and restores it on destruction, so scopes over the
 * same variable must nest.
 */
#include "tests/support/ScopedEnvironment.h"

#include <cstdlib>

namespace qv::test {
namespace {

void assign(std::string const& name, std::optional<std::string> const& value)
{
    if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name.c_str());
    }
}

} // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, std::optional<std::string> const& value)
    : m_name(std::move(name))
{
    // Copied at once, since changing the environment may invalidate the pointer. A variable that
    // was unset stays nullopt and is unset again later.
    if (auto const* previous = std::getenv(m_name.c_str())) {
        m_previous = previous;
    }
    assign(m_name, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    assign(m_name, m_previous);
}

} // namespace qv::test
