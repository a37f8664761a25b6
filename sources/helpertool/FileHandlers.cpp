/*
 * Makes folders, removes entries, copies files and deletes the helper's own files, working on
 * names inside an opened folder where a request supplies the path. Removing and copying split the
 * path into parent and last name, open the parent, act on the name, then look it up again to
 * confirm the result. Failures travel as error codes to one function that logs them and builds the
 * reply.
 */
#include "helpertool/FileHandlers.h"

#include "helpertool/common/RequestPaths.h"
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

// Call this straight after the failed step, because a later call may overwrite errno.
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
    // The mask also covers the fallback used when the source's mode cannot be read.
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
    auto const named = folderAndName(request.path);
    if (!named) {
        return outcome(request.path, std::make_error_code(std::errc::invalid_argument));
    }
    auto const& [parent, name] = *named;
    auto const folder = Folder::open(parent);
    // Without the folder, the name cannot be there either.
    if (!folder) {
        // Removing what is already absent counts as success, so a repeated request does not fail;
        // other reasons for not opening the folder do.
        return outcome(request.path, errno == ENOENT ? std::error_code() : lastError());
    }
    auto const removed = removeEntry(*folder, name, request.recursive);
    // The error is captured before the lookup below, which may itself change errno. Success then
    // needs both no error and a lookup that finds the name missing; a lookup that fails confirms
    // nothing.
    auto const error = removed ? std::error_code() : lastError();
    auto const entry = folder->entry(name);
    return outcome(request.path, error, entry && entry->kind == EntryKind::Missing);
}

SimpleResponse copyFileHandler(CopyFileRequest const& request)
{
    auto const named = folderAndName(request.destination);
    if (!named) {
        return outcome(request.destination, std::make_error_code(std::errc::invalid_argument));
    }
    auto const& [parent, name] = *named;
    // Opened before the destination's folders are made, so a source that cannot be opened leaves
    // no new folders behind.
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
    // A job file that is already gone sets no error here. A real failure is logged but does not
    // stop the executable from being removed, and the reply depends on the executable alone.
    fs::remove(jobFile.native(), error);
    if (error) {
        logError(jobFile.string(), error);
    }
    auto const executable = platform::executablePath();
    fs::remove(executable.native(), error);
    // Removing an empty path reports no error, so the last argument is what makes an unknown
    // executable path a failure.
    return outcome(executable.string(), error, !executable.empty());
}

} // namespace qv::cloud::helper
