#include "standins/tools/InstallTools.h"

#include <boost/filesystem/operations.hpp>

#include <array>

namespace fs = boost::filesystem;

namespace standins::tools {

namespace {

constexpr std::array toolPlaces{
    "usr/bin/hdiutil",    "usr/bin/open",     "usr/bin/xattr",
    "usr/sbin/installer", "usr/sbin/pkgutil", "System/Library/CoreServices/Installer.app/Contents/MacOS/Installer",
};

void link(fs::path const& place, fs::path const& program)
{
    fs::create_directories(place.parent_path());
    fs::remove(place);
    fs::create_symlink(fs::canonical(program), place);
}

} // namespace

void installTools(fs::path const& root, fs::path const& program)
{
    for (auto const* place : toolPlaces) {
        link(root / place, program);
    }
    link(root / "usr/bin/defaults", program.parent_path() / "standin_defaults");
    link(root / "usr/bin/tar", PROGRAM_BSDTAR);
}

} // namespace standins::tools
