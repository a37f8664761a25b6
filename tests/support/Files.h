#pragma once

#include <boost/filesystem/path.hpp>

#include <string>
#include <string_view>

namespace qv::test {

/// Creates or replaces a file, and the folders above it. Returns `path`.
boost::filesystem::path writeFile(boost::filesystem::path const& path, std::string_view contents);

/// @throws std::runtime_error if the file cannot be opened.
std::string readFile(boost::filesystem::path const& path);

} // namespace qv::test
