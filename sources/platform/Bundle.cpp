/*
 * Locates the running program through Linux's /proc, climbs from there to the bundle around it
 * unless an override is set, and reads the property list of a given bundle.
 */
#include "platform/Bundle.h"

#include "platform/detail/Override.h"
#include "platform/files/Files.h"

#include <boost/filesystem/operations.hpp>

#include <string_view>

namespace qv::platform {

namespace fs = boost::filesystem;

namespace {

constinit detail::Override<fs::path> bundleOverride;

} // namespace

std::optional<PropertyMap> bundleInformation(fs::path const& bundle)
{
    auto const xml = readFile(bundle / "Contents" / "Info.plist");
    return xml ? parsePropertyList(*xml) : std::nullopt;
}

fs::path executablePath()
{
    // What the kernel appends once the file has been removed or replaced.
    constexpr std::string_view removedMark = " (deleted)";

    boost::system::error_code ignored;
    // On failure the link reads as an empty path, which is then returned.
    auto path = fs::read_symlink("/proc/self/exe", ignored).string();
    if (path.ends_with(removedMark)) {
        path.resize(path.size() - removedMark.size());
    }
    return path;
}

std::optional<fs::path> applicationBundle()
{
    if (auto bundle = bundleOverride.get()) {
        return bundle;
    }
    // For "/opt/A.app/Contents/bin/a" this tries "bin", then "Contents", then "A.app", which
    // matches. The root folder and an empty path have no relative part and end the climb.
    for (auto folder = executablePath().parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        if (folder.extension() == ".app") {
            return folder;
        }
    }
    return std::nullopt;
}

void overrideApplicationBundle(std::optional<fs::path> bundle)
{
    bundleOverride.set(std::move(bundle));
}

} // namespace qv::platform
