#include "helpertool/FileHandlers.h"

#include "platform/Bundle.h"
#include "platform/SystemLog.h"
#include "platform/files/Files.h"
#include "platform/files/Folder.h"
#include "platform/service/Service.h"

#include <cerrno>
#include <filesystem>
#include <string_view>

namespace qv::cloud::helper {

// Not Boost's, whose copy_file fails across file systems.
namespace fs = std::filesystem;

namespace {

using platform::EntryKind;
using platform::Folder;

void logError(std::string const& path, std::error_code const& error)
{
    platform::writeSystemLog(platform::LogPriority::Error, "error: " + path + ": " + error.message());
}

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

/// `path` is the one that the request names and that the failure concerns.
SimpleResponse outcome(std::string const& path, std::error_code const& error, bool confirmed = true)
{
    auto const success = !error && confirmed;
    if (!success) {
        logError(path, error);
    }
    return {success};
}

/// A path as the folder that holds its last name, and that name. "a/b/" names "b" in "a". No name for "/" or "..".
std::pair<boost::filesystem::path, std::string> split(std::string const& text)
{
    auto path = boost::filesystem::path(text).lexically_normal();
    if (path.filename_is_dot()) {
        path = path.parent_path();
    }
    auto const name = path.has_relative_path() && !path.filename_is_dot_dot() ? path.filename().string() : "";
    auto const parent = path.parent_path();
    return {parent.empty() ? "." : parent, name};
}

/// Whether the last name of the path, as written, is "." or "..": removed as `split` reads it, that would be the folder
/// that holds the named one, or the folder above that, which nobody asked for.
bool endsInDots(std::string const& text)
{
    auto const trimmed = std::string_view(text).substr(0, text.find_last_not_of('/') + 1);
    // After the last separator, or from the start when there is none.
    auto const last = trimmed.substr(trimmed.rfind('/') + 1);
    return last == "." || last == "..";
}

bool removeEntry(Folder const& folder, std::string const& name, bool recursive)
{
    auto const entry = folder.entry(name);
    if (!entry) {
        return false;
    }
    // Only a folder itself is entered: a link to one is removed as a link.
    return recursive && entry->kind == EntryKind::Folder ? folder.removeTree(name) : folder.remove(name);
}

/// Files handed to the system's administrator do not keep the rights to run as their owner, nor let others change them.
unsigned copiedMode(platform::FileDescriptor const& source)
{
    return platform::permissionsOf(source).value_or(platform::readableByAll) & ~platform::riskyModeBits;
}

} // namespace

SimpleResponse mkdirHandler(CreateDirRequest const& request)
{
    auto const made = Folder::make(request.path);
    return outcome(request.path, made ? std::error_code() : lastError());
}

SimpleResponse removeHandler(RemoveRequest const& request)
{
    auto const [parent, name] = split(request.path);
    if (name.empty() || endsInDots(request.path)) {
        return outcome(request.path, std::make_error_code(std::errc::invalid_argument));
    }
    auto const folder = Folder::open(parent);
    // Without the folder, the name cannot be there either.
    if (!folder) {
        return outcome(request.path, errno == ENOENT ? std::error_code() : lastError());
    }
    auto const removed = removeEntry(*folder, name, request.recursive);
    auto const error = removed ? std::error_code() : lastError();
    auto const entry = folder->entry(name);
    return outcome(request.path, error, entry && entry->kind == EntryKind::Missing);
}

SimpleResponse copyFileHandler(CopyFileRequest const& request)
{
    auto const [parent, name] = split(request.destination);
    if (name.empty()) {
        return outcome(request.destination, std::make_error_code(std::errc::invalid_argument));
    }
    auto const source = Folder::openFileAt(request.source);
    if (!source) {
        return outcome(request.source, lastError());
    }
    auto const folder = Folder::make(parent);
    if (!folder) {
        return outcome(request.destination, lastError());
    }
    auto const copied = folder->writeFile(name, source, request.overwriteIfExists, copiedMode(source));
    auto const error = copied ? std::error_code() : lastError();
    auto const entry = folder->entry(name);
    return outcome(request.destination, error, entry && entry->kind == EntryKind::File);
}

SimpleResponse selfUninstallHandler()
{
    std::error_code error;
    auto const jobFile = platform::Service(helperLabel).jobFile();
    fs::remove(jobFile.native(), error);
    if (error) {
        logError(jobFile.string(), error);
    }
    auto const executable = platform::executablePath();
    fs::remove(executable.native(), error);
    return outcome(executable.string(), error, !executable.empty());
}

} // namespace qv::cloud::helper
