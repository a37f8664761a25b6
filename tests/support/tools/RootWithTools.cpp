#include "tests/support/tools/RootWithTools.h"

#include "platform/Root.h"
#include "standins/tools/InstallTools.h"

#include <cstdlib>
#include <stdexcept>

namespace qv::test {

RootWithTools::RootWithTools()
    : m_searchPath("PATH", std::getenv("PATH"))
    , m_temporaryFolder("TMPDIR", std::nullopt)
    , m_entered(platform::enterRoot())
{
    // An exception here still destroys the members and the base class, so both environment
    // variables are put back.
    if (!m_entered) {
        throw std::runtime_error("cannot enter " + path().string());
    }
    standins::tools::installTools(path(), PROGRAM_STANDIN_TOOL);
}

} // namespace qv::test
