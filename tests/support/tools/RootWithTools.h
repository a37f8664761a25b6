#pragma once

#include "platform/TemporaryFolder.h"
#include "tests/support/TemporaryRoot.h"

#include <optional>

namespace qv::test {

/// A temporary root as the application finds it: entered, with its standard folders, and with the stand-in system tools
/// on the search path. Add a `BlessedHelper` after it, and products can be installed.
class RootWithTools : public TemporaryRoot
{
public:
    RootWithTools();

private:
    // Entering a root changes these, and the next root must not inherit them.
    ScopedEnvironment m_searchPath;
    ScopedEnvironment m_temporaryFolder;
    std::optional<platform::TemporaryFolder> m_entered;
};

} // namespace qv::test
