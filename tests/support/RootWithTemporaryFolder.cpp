/*
 * Makes the temporary folder after the base class has set up the root.
 */
#include "tests/support/RootWithTemporaryFolder.h"

namespace qv::test {

RootWithTemporaryFolder::RootWithTemporaryFolder()
    : m_folder(platform::TemporaryFolder::make().value())
{
}

} // namespace qv::test
