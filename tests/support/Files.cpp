/*
 * Writes and reads whole files in binary mode, so that contents pass unchanged, and throws on
 * failure.
 */
#include "tests/support/Files.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <sstream>

namespace qv::test {

boost::filesystem::path writeFile(boost::filesystem::path const& path, std::string_view contents)
{
    boost::filesystem::create_directories(path.parent_path());
    std::ofstream file(path.string(), std::ios::binary);
    // Flushing before the check makes a late error, such as a full disk, throw here instead of
    // vanishing in the destructor.
    if (!(file << contents << std::flush)) {
        throw std::runtime_error("Cannot write " + path.string());
    }
    return path;
}

std::string readFile(boost::filesystem::path const& path)
{
    std::ifstream file(path.string(), std::ios::binary);
    if (!file) {
        throw std::runtime_error("Cannot read " + path.string());
    }
    std::ostringstream contents;
    // An empty file sets failbit on `contents`, yet str() still returns the empty text.
    contents << file.rdbuf();
    return contents.str();
}

} // namespace qv::test
