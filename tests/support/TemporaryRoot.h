#pragma once

#include "tests/support/ScopedEnvironment.h"

#include <boost/filesystem/path.hpp>

namespace qv::test {

/// An empty folder that is `PORTAVO_ROOT` until the end of the scope, when it is removed. Its name holds a blank, so
/// that a path which loses its quotes is noticed.
class TemporaryRoot
{
public:
    TemporaryRoot();
    ~TemporaryRoot();

    boost::filesystem::path const& path() const { return m_path; }
    boost::filesystem::path operator/(boost::filesystem::path const& relative) const { return m_path / relative; }

private:
    boost::filesystem::path m_path;
    ScopedEnvironment m_variable;
};

} // namespace qv::test
