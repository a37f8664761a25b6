#pragma once

#include <boost/filesystem/path.hpp>

#include <fstream>
#include <string_view>

namespace standins::packages {

/// A new file that takes the place of whatever has its name, and never writes through a link. Missing folders are
/// made. Failures are `std::runtime_error`.
class OutputFile
{
public:
    explicit OutputFile(boost::filesystem::path path, bool executable = false);

    void write(std::string_view bytes);
    /// A full disk may only show here.
    void finish();

private:
    void check() const;

    boost::filesystem::path m_path;
    std::ofstream m_stream;
};

void writeFile(boost::filesystem::path const& path, std::string_view bytes);

} // namespace standins::packages
