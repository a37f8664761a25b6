#include "installer/commands/PrivilegedCopy.h"

#include "helper/Client.h"
#include "platform/files/FileStatus.h"

#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace fs = boost::filesystem;

namespace qv::installer::util {

namespace {

using cloud::helper::Client;

std::string failureLine(fs::path const& source, fs::path const& destination)
{
    return fmt::format("{}could not copy {} to {}", k_copyFailurePrefix, source.string(), destination.string());
}

/// The bundle being copied and, as their real paths with every link resolved, the folders on the way to the entry at
/// hand. A bundle comes from a download or an install medium: its links are followed only where they stay inside it.
struct Walk
{
    fs::path bundle;
    std::vector<fs::path> folders;
    LineCallback const& log;
};

void copyEntry(Walk& walk, fs::path const& source, fs::path const& destination);

void copyRegularFile(Walk const& walk, fs::path const& source, fs::path const& real, fs::path const& destination)
{
    boost::system::error_code error;
    auto const status = fs::status(destination, error);
    auto const target = fs::is_directory(status) ? destination / source.filename() : destination;
    // The helper is handed the file that was examined, not a name that leads through links to it.
    if (status.type() != fs::status_error && Client::instance().copyFileSync(real, target, true)) {
        walk.log(fmt::format("{}{}{}", source.string(), k_copyArrow, destination.string()));
    } else {
        walk.log(failureLine(source, destination));
    }
}

/// A folder itself, not a link to one: the bundle's files must not be written elsewhere through a link that somebody
/// put where one of its folders goes.
bool isFolderItself(fs::path const& path)
{
    auto const status = platform::linkStatus(path);
    return status && status->isFolder;
}

void copyFolder(Walk& walk, fs::path const& source, fs::path const& real, fs::path const& destination)
{
    boost::system::error_code error;
    auto const target = destination / source.filename();
    if (!fs::exists(fs::symlink_status(target, error))) {
        std::ignore = Client::instance().createDirSync(target);
    }
    // Without the folder, each of its files would be copied over the one before, under the folder's own name.
    if (!isFolderItself(target)) {
        walk.log(failureLine(source, destination));
        return;
    }

    walk.folders.push_back(real);
    for (fs::directory_iterator entry(real, error), end; !error && entry != end; entry.increment(error)) {
        copyEntry(walk, source / entry->path().filename(), target);
    }
    walk.folders.pop_back();
    if (error) {
        walk.log(failureLine(source, destination));
    }
}

bool isWithin(fs::path const& path, fs::path const& folder)
{
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

void copyEntry(Walk& walk, fs::path const& source, fs::path const& destination)
{
    boost::system::error_code error;
    auto const type = fs::status(source, error).type();
    if (type == fs::status_error) {
        walk.log(failureLine(source, destination));
        return;
    }
    if (type != fs::regular_file && type != fs::directory_file) {
        return;
    }
    auto const real = fs::canonical(source, error);
    if (error) {
        walk.log(failureLine(source, destination));
        return;
    }
    if (!isWithin(real, walk.bundle)) {
        walk.log(fmt::format("Skipped {}: a link that leads out of {}", source.string(), walk.bundle.string()));
        return;
    }
    if (type == fs::regular_file) {
        copyRegularFile(walk, source, real, destination);
    } else if (std::ranges::find(walk.folders, real) != walk.folders.end()) {
        walk.log(fmt::format("Skipped {}: a link to a folder that holds it", source.string()));
    } else {
        copyFolder(walk, source, real, destination);
    }
}

} // namespace

std::uint64_t numberOfEntries(fs::path const& folder)
{
    return static_cast<std::uint64_t>(std::distance(fs::recursive_directory_iterator(folder), {}));
}

void detail::copyFileUsingPortavoHelper(fs::path const& source, fs::path const& destination, LineCallback const& log)
{
    boost::system::error_code error;
    Walk walk{.bundle = fs::canonical(source, error), .folders = {}, .log = log};
    if (error && error != boost::system::errc::no_such_file_or_directory) {
        log(failureLine(source, destination));
        return;
    }
    copyEntry(walk, source, destination);
}

} // namespace qv::installer::util
