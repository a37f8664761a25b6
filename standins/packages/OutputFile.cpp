#include "standins/packages/OutputFile.h"

#include <boost/filesystem/operations.hpp>

#include <system_error>

namespace fs = boost::filesystem;

namespace standins::packages {

OutputFile::OutputFile(fs::path path, bool executable)
    : m_path(std::move(path))
{
    fs::create_directories(m_path.parent_path());
    fs::remove(m_path);
    m_stream.open(m_path.string(), std::ios::binary);
    check();
    if (executable) {
        fs::permissions(m_path, fs::add_perms | fs::owner_exe | fs::group_exe | fs::others_exe);
    }
}

void OutputFile::write(std::string_view bytes)
{
    m_stream.write(bytes.data(), std::ssize(bytes));
    check();
}

void OutputFile::finish()
{
    m_stream.close();
    check();
}

void OutputFile::check() const
{
    if (!m_stream) {
        throw std::system_error(errno, std::generic_category(), "could not write " + m_path.string());
    }
}

void writeFile(fs::path const& path, std::string_view bytes)
{
    OutputFile file(path);
    file.write(bytes);
    file.finish();
}

} // namespace standins::packages
