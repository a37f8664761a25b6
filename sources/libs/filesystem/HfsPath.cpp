/*
 * Turns colon paths into POSIX paths and back by cutting the text into levels and joining them
 * again with the other separator. Both directions share one splitter and one joiner, so empty
 * levels vanish and separators inside a name are swapped in the same way. The split also loses a
 * trailing separator, so each direction looks for it in its own input and puts it back at the end.
 */
#include "libs/filesystem/HfsPath.h"

#include "platform/Root.h"
#include "platform/Volumes.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace qv::filesystem {
namespace {

constexpr char hfsSeparator = ':';
constexpr char posixSeparator = '/';

/// The non-empty pieces between the separators.
std::vector<std::string_view> splitLevels(std::string_view text, char separator)
{
    std::vector<std::string_view> levels;
    while (!text.empty()) {
        auto const length = std::min(text.find(separator), text.size());
        if (length > 0) {
            levels.push_back(text.substr(0, length));
        }
        // For the last level `length + 1` would pass the end, so the step is cut to what is left.
        text.remove_prefix(std::min(length + 1, text.size()));
    }
    return levels;
}

/// Inside a level, each notation spells its own separator with the other's.
void appendLevel(std::string& path, std::string_view level, char separator, char otherSeparator)
{
    path += separator;
    std::ranges::replace_copy(level, std::back_inserter(path), separator, otherSeparator);
}

} // namespace

bool is_hfs_path(std::string_view text)
{
    return text.find(hfsSeparator) != std::string_view::npos && !text.starts_with(posixSeparator)
           && !text.starts_with(hfsSeparator);
}

std::string hfs_to_posix_path(std::string_view hfsPath)
{
    auto levels = splitLevels(hfsPath, hfsSeparator);
    if (!is_hfs_path(hfsPath) || !std::ranges::all_of(levels, is_valid_hfs_level)) {
        return {};
    }

    std::string path;
    // A first level exists here, since a colon path begins with neither separator. Dropping the
    // boot volume leaves the root: if it is called X, "X:a/b:c" becomes "/a:b/c" and "X:" becomes
    // "/".
    if (levels.front() == platform::bootVolumeName) {
        levels.erase(levels.begin());
    } else {
        path = platform::standardFolder(platform::StandardFolder::Volumes).string();
    }
    for (auto const level : levels) {
        appendLevel(path, level, posixSeparator, hfsSeparator);
    }
    if (hfsPath.ends_with(hfsSeparator)) {
        path += posixSeparator;
    }
    return path;
}

std::string posix_to_hfs_path(std::string_view posixPath)
{
    std::error_code error;
    auto const normalised = std::filesystem::absolute(posixPath, error).lexically_normal().string();
    if (posixPath.empty() || error) {
        return {};
    }

    std::string path(platform::bootVolumeName);
    auto const levels = splitLevels(normalised, posixSeparator);
    for (auto const level : levels) {
        appendLevel(path, level, hfsSeparator, posixSeparator);
    }
    // The input decides, not the normalised text, which can gain a "/": "/a/b/.." normalises to
    // "/a/" and still gets no ":" at its end.
    if (levels.empty() || posixPath.ends_with(posixSeparator)) {
        path += hfsSeparator;
    }
    return path;
}

bool is_valid_hfs_level(std::string_view level)
{
    return !level.empty() && level != "." && level != ".." && level.find('\0') == std::string_view::npos;
}

} // namespace qv::filesystem
