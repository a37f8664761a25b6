#include "installer/commands/PrivilegedCopy.h"

#include "helper/Client.h"
#include "platform/files/FileStatus.h"

#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>

namespace fs = boost::filesystem;

namespace qv::installer::util {

namespace {

using cloud::helper::Client;

std::string failureLine(fs::path const& source, fs::path const& destination)
{
    return fmt::format("{}could not copy {} to {}", k_copyFailurePrefix, source.string(), destination.string());
}

void copyRegularFile(fs::path const& source, fs::path const& destination, LineCallback const& log)
{
    boost::system::error_code error;
    auto const status = fs::status(destination, error);
    auto const target = fs::is_directory(status) ? destination / source.filename() : destination;
    if (status.type() != fs::status_error && Client::instance().copyFileSync(source, target, true)) {
        log(fmt::format("{}{}{}", source.string(), k_copyArrow, destination.string()));
    } else {
        log(failureLine(source, destination));
    }
}

/// A folder itself, not a link to one: the bundle's files must not be written elsewhere through a link that somebody
/// put where one of its folders goes.
bool isFolderItself(fs::path const& path)
{
    auto const status = platform::linkStatus(path);
    return status && status->isFolder;
}

void copyFolder(fs::path const& source, fs::path const& destination, LineCallback const& log)
{
    boost::system::error_code error;
    auto const target = destination / source.filename();
    if (!fs::exists(fs::symlink_status(target, error))) {
        std::ignore = Client::instance().createDirSync(target);
    }
    // Without the folder, each of its files would be copied over the one before, under the folder's own name.
    if (!isFolderItself(target)) {
        log(failureLine(source, destination));
        return;
    }

    for (fs::directory_iterator entry(source, error), end; !error && entry != end; entry.increment(error)) {
        detail::copyFileUsingPortavoHelper(entry->path(), target, log);
    }
    if (error) {
        log(failureLine(source, destination));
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
    switch (fs::status(source, error).type()) {
    case fs::regular_file:
        copyRegularFile(source, destination, log);
        break;
    case fs::directory_file:
        copyFolder(source, destination, log);
        break;
    case fs::status_error:
        log(failureLine(source, destination));
        break;
    default:
        break;
    }
}

} // namespace qv::installer::util
