#pragma once

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryRoot.h"

#include <list>

namespace qv::test {

/// Cuts a test program off from its user's home, preferences, keyring, display and proxy.
class IsolatedProcess
{
public:
    IsolatedProcess();

private:
    TemporaryRoot m_root;
    std::list<ScopedEnvironment> m_variables;
};

} // namespace qv::test
