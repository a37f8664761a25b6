#include "platform/Root.h"

#include "platform/SystemLog.h"
#include "platform/files/Files.h"
#include "platform/files/RegularFile.h"

#include <boost/filesystem/operations.hpp>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qv::platform {

namespace fs = boost::filesystem;

namespace {

constexpr auto rootVariable = "PORTAVO_ROOT";
constexpr auto defaultSearchPath = "/usr/bin:/bin:/usr/sbin:/sbin";

struct FolderPlace
{
    StandardFolder folder;
    bool inHome;
    std::string_view path;
};

constexpr std::array folderPlaces{
    FolderPlace{StandardFolder::Applications, false, "/Applications"},
    FolderPlace{StandardFolder::ApplicationSupport, false, "/Library/Application Support"},
    FolderPlace{StandardFolder::Preferences, false, "/Library/Preferences"},
    FolderPlace{StandardFolder::SharedDocuments, false, "/Users/Shared"},
    FolderPlace{StandardFolder::Volumes, false, "/Volumes"},
    FolderPlace{StandardFolder::Home, true, ""},
    FolderPlace{StandardFolder::UserApplicationSupport, true, "/Library/Application Support"},
    FolderPlace{StandardFolder::UserCaches, true, "/Library/Caches"},
    FolderPlace{StandardFolder::UserLogs, true, "/Library/Logs"},
    FolderPlace{StandardFolder::UserPreferences, true, "/Library/Preferences"},
    FolderPlace{StandardFolder::UserDesktop, true, "/Desktop"},
    FolderPlace{StandardFolder::UserDocuments, true, "/Documents"},
    FolderPlace{StandardFolder::UserDownloads, true, "/Downloads"},
};

/// An empty variable counts as unset.
std::string variable(char const* name, std::string const& fallback = {})
{
    auto const* value = std::getenv(name);
    return value && *value ? value : fallback;
}

void setVariable(char const* name, std::string const& value)
{
    ::setenv(name, value.c_str(), 1);
}

/// Absolute, with no "." or ".." and no trailing separator, which leaves nothing of "/" itself.
std::string tidy(std::string const& path)
{
    auto const absolute = path.starts_with('/') ? fs::path(path) : fs::absolute(path);
    std::string result;
    for (auto const& level : absolute.relative_path()) {
        if (level == "..") {
            result.erase(std::min(result.rfind('/'), result.size()));
        } else if (level != ".") {
            result += '/' + level.string();
        }
    }
    return result;
}

std::string hostHome()
{
    if (auto const home = variable("HOME"); home.starts_with('/')) {
        return tidy(home);
    }
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    return found ? tidy(entry.pw_dir) : std::string();
}

std::string rootPrefix()
{
    if (auto const chosen = variable(rootVariable); !chosen.empty()) {
        return tidy(chosen);
    }
    return tidy(variable("XDG_DATA_HOME", hostHome() + "/.local/share") + "/portavo");
}

/// Qt has no variables for these folders; it reads them from this file.
bool writeUserFolders(fs::path const& configurationFolder)
{
    std::string text;
    for (auto const& [name, folder] : {std::pair{"XDG_DESKTOP_DIR", StandardFolder::UserDesktop},
                                       std::pair{"XDG_DOCUMENTS_DIR", StandardFolder::UserDocuments},
                                       std::pair{"XDG_DOWNLOAD_DIR", StandardFolder::UserDownloads}}) {
        text += std::string(name) + "=\"" + standardFolder(folder).string() + "\"\n";
    }
    auto const file = configurationFolder / "user-dirs.dirs";
    // Read no further than the list that it should hold: whatever is larger is replaced unread.
    return readFileWithin(file, text.size()).contents == text || replaceFile(file, text);
}

/// The user's own folder stays readable as the first of the shared ones, so that fonts, themes and the default browser
/// are still found.
void moveUserFolder(char const* homeVariable, std::string const& defaultHome, char const* listVariable,
                    char const* defaultList, fs::path const& destination)
{
    auto const previous = variable(homeVariable, defaultHome);
    if (previous != destination) {
        setVariable(listVariable, previous + ':' + variable(listVariable, defaultList));
        setVariable(homeVariable, destination.string());
    }
}

/// What stands where a folder should be, in words for the user.
std::string whatIsThere(mode_t mode)
{
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a file";
}

/// Why `folder` could not be made: what is in the place of it, or of a folder above it, or else what the system said.
std::string whyNotMade(fs::path const& folder, boost::system::error_code const& error)
{
    for (auto level = folder; !level.empty() && level != level.root_path(); level = level.parent_path()) {
        struct stat status = {};
        if (::stat(level.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) {
                break;
            }
            auto const there = whatIsThere(status.st_mode);
            return level == folder ? there + " is in its place" : level.string() + " is " + there + ", not a folder";
        }
    }
    return error.message();
}

} // namespace

fs::path root()
{
    return systemPath("");
}

fs::path systemPath(std::string_view fixedPath)
{
    auto path = rootPrefix();
    if (auto const start = fixedPath.find_first_not_of('/'); start != std::string_view::npos) {
        path.append("/").append(fixedPath.substr(start));
    }
    return path.empty() ? "/" : path;
}

fs::path standardFolder(StandardFolder folder)
{
    auto const& place = *std::ranges::find(folderPlaces, folder, &FolderPlace::folder);
    return place.inHome ? systemPath(hostHome().append(place.path)) : systemPath(place.path);
}

void useRootTools()
{
    auto const tools = systemPath("/usr/bin").string() + ':' + systemPath("/usr/sbin").string() + ':';
    if (auto const searchPath = variable("PATH", defaultSearchPath); !searchPath.starts_with(tools)) {
        setVariable("PATH", tools + searchPath);
    }
}

std::optional<TemporaryFolder> enterRoot()
{
    FolderProblem ignored;
    return enterRoot(ignored);
}

std::optional<TemporaryFolder> enterRoot(FolderProblem& problem)
{
    // Pinned first, because the default root depends on variables that change below.
    setVariable(rootVariable, root().string());

    bool complete = true;
    for (auto const& place : folderPlaces) {
        auto const folder = standardFolder(place.folder);
        boost::system::error_code error;
        fs::create_directories(folder, error);
        if (error && complete) {
            problem = {folder, whyNotMade(folder, error)};
        }
        complete = complete && !error;
    }

    auto const preferences = standardFolder(StandardFolder::UserPreferences);
    moveUserFolder("XDG_CONFIG_HOME", hostHome() + "/.config", "XDG_CONFIG_DIRS", "/etc/xdg", preferences);
    moveUserFolder("XDG_DATA_HOME", hostHome() + "/.local/share", "XDG_DATA_DIRS", "/usr/local/share:/usr/share",
                   standardFolder(StandardFolder::UserApplicationSupport));
    setVariable("XDG_CACHE_HOME", standardFolder(StandardFolder::UserCaches).string());
    useRootTools();
    TemporaryFolderRefusal refusal;
    auto temporary = TemporaryFolder::make(refusal);

    if (!temporary) {
        problem = complete ? FolderProblem{systemPath("/tmp"), refusal.reason, refusal.remedy} : problem;
        return std::nullopt;
    }
    if (!writeUserFolders(preferences)) {
        problem =
            complete ? FolderProblem{preferences, "the list of the standard folders cannot be written in it"} : problem;
        return std::nullopt;
    }
    return complete ? std::move(temporary) : std::nullopt;
}

} // namespace qv::platform
