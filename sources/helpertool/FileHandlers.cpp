#include "helpertool/FileHandlers.h"

#include "platform/Bundle.h"
#include "platform/SystemLog.h"
#include "platform/service/Service.h"

#include <filesystem>

namespace qv::cloud::helper {

// Not Boost's, whose copy_file fails across file systems.
namespace fs = std::filesystem;

namespace {

bool isPresent(fs::path const& path)
{
    std::error_code ignored;
    return fs::exists(path, ignored);
}

bool isFolder(fs::path const& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

void logError(std::error_code const& error)
{
    platform::writeSystemLog(platform::LogPriority::Error, "error: " + error.message());
}

SimpleResponse outcome(std::error_code const& error, bool confirmed = true)
{
    auto const success = !error && confirmed;
    if (!success) {
        logError(error);
    }
    return {success};
}

} // namespace

SimpleResponse mkdirHandler(CreateDirRequest const& request)
{
    std::error_code error;
    fs::create_directories(request.path, error);
    return outcome(error, isPresent(request.path));
}

SimpleResponse removeHandler(RemoveRequest const& request)
{
    std::error_code error;
    if (request.recursive && isFolder(request.path)) {
        fs::remove_all(request.path, error);
    } else {
        fs::remove(request.path, error);
    }
    return outcome(error, !isPresent(request.path));
}

SimpleResponse copyFileHandler(CopyFileRequest const& request)
{
    fs::path const destination = request.destination;
    std::error_code error;
    if (!isPresent(destination.parent_path())) {
        fs::create_directories(destination.parent_path(), error);
    }
    auto const options = request.overwriteIfExists ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    fs::copy_file(request.source, destination, options, error);
    return outcome(error, isPresent(destination));
}

SimpleResponse selfUninstallHandler()
{
    std::error_code error;
    fs::remove(platform::Service(helperLabel).jobFile().native(), error);
    if (error) {
        logError(error);
    }
    auto const executable = platform::executablePath();
    fs::remove(executable.native(), error);
    return outcome(error, !executable.empty());
}

} // namespace qv::cloud::helper
