#pragma once

#include <boost/filesystem/path.hpp>

#include <string>

// Looking for the installer inside an opened container. Finding none, or a file-system error, is an `Exception`.
namespace qv::installer::util {

/// The first ".pkg" or ".mpkg" in the folder. When the folder holds nothing but one folder, the search goes on there.
[[nodiscard]] boost::filesystem::path findInstallerExecutable(boost::filesystem::path const& folder);

/// The first folder in it whose extension is exactly ".app".
[[nodiscard]] boost::filesystem::path findAppBundle(boost::filesystem::path const& folder);

/// With its dot.
[[nodiscard]] std::string lowerCaseExtension(boost::filesystem::path const& file);

} // namespace qv::installer::util
