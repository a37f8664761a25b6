#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>

namespace qv::test {
namespace {

namespace fs = boost::filesystem;

fs::path createUniqueFolder()
{
    // Asked once, because the code under test may point TMPDIR into a root.
    static auto const parent = fs::canonical(fs::temp_directory_path());
    auto folder = parent / fs::unique_path("portavo test-%%%%%%%%%%%%");
    fs::create_directory(folder);
    return folder;
}

} // namespace

TemporaryRoot::TemporaryRoot()
    : m_path(createUniqueFolder())
    , m_variable("PORTAVO_ROOT", m_path.string())
{
}

TemporaryRoot::~TemporaryRoot()
{
    boost::system::error_code ignored;
    fs::remove_all(m_path, ignored);
}

} // namespace qv::test
