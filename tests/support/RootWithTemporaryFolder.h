#pragma once

#include "platform/TemporaryFolder.h"
#include "tests/support/TemporaryRoot.h"

namespace qv::test {

/// A temporary root with a run's temporary folder in it, which TMPDIR names until the end of the scope: what code that
/// keeps temporary files needs of a root, short of entering it.
class RootWithTemporaryFolder : public TemporaryRoot
{
public:
    RootWithTemporaryFolder();

    [[nodiscard]] boost::filesystem::path const& temporaryFolder() const { return m_folder.path(); }

private:
    platform::TemporaryFolder m_folder;
};

} // namespace qv::test
