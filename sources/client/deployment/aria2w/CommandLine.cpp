/*
 * Turns a `RunDescription` into the program, arguments and environment for a run of aria2c. The
 * arguments and the environment share out the proxy: both ask `hasUserInformation`, so a proxy
 * lands in one of them and an empty one in neither. A change to that test must keep the two in
 * step.
 */
#include "client/deployment/aria2w/CommandLine.h"

#include "libs/qvlibs/gp/files/FilesystemType.h"
#include "platform/Bundle.h"

#include <QCoreApplication>

#include <boost/filesystem/operations.hpp>
#include <boost/process/search_path.hpp>

namespace qv::aria2w {
namespace {

// An '@' anywhere counts: `user:pw@proxy:8080` goes to the environment, `proxy:8080` to the
// command line.
bool hasUserInformation(std::string const& proxy)
{
    return proxy.find('@') != std::string::npos;
}

} // namespace

boost::filesystem::path aria2c_path()
{
    auto folders = boost::this_process::path();
    if (auto const bundle = platform::applicationBundle()) {
        // In front, so that the bundled aria2c wins over one that the user installed.
        folders.insert(folders.begin(), *bundle / "Contents/MacOS");
    }
    return boost::process::search_path("aria2c", folders);
}

bool downloadPathSupportsPreallocation(boost::filesystem::path const& path)
{
    using QV::GP::FilesystemType;
    auto const type = QV::GP::filesystemType(path);
    return type == FilesystemType::APFS || type == FilesystemType::ExFAT;
}

boost::filesystem::path downloadFolder(RunDescription const& description)
{
    return description.downloadDirectory.empty() ? boost::filesystem::current_path() : description.downloadDirectory;
}

std::vector<std::string> aria2cArguments(RunDescription const& description)
{
    auto const directory = downloadFolder(description);

    // The one-second summary and the plain byte counts are what `progressIn` can parse; "1.5MiB"
    // would not match. `--no-conf` keeps the user's aria2 configuration out, and
    // `--stop-with-process` ends aria2c when this application is gone.
    std::vector<std::string> arguments{
        "--auto-save-interval=5",
        "--no-conf=true",
        "--enable-color=false",
        "--human-readable=false",
        "--summary-interval=1",
        "--connect-timeout=10",
        "--timeout=10",
        // The file is the download, whatever type its server gives it: a metalink or torrent in its place would bring
        // aria2c files that no check of ours has seen.
        "--follow-metalink=false",
        "--follow-torrent=false",
        "--max-tries=" + std::to_string(description.retryStrategy.maxTries),
        "--retry-wait=" + std::to_string(description.retryStrategy.retryWait.count()),
        "--stop-with-process=" + std::to_string(QCoreApplication::applicationPid()),
        downloadPathSupportsPreallocation(directory) ? "--file-allocation=trunc" : "--file-allocation=none",
        "--dir=" + directory.string(),
    };
    if (!description.proxy.empty() && !hasUserInformation(description.proxy)) {
        arguments.push_back("--all-proxy=" + description.proxy);
    }
    arguments.push_back(description.uri);
    return arguments;
}

platform::ChildProcess::Variables aria2cVariables(RunDescription const& description)
{
    if (hasUserInformation(description.proxy)) {
        // aria2c reads this variable itself, as it would `--all-proxy`.
        return {{"all_proxy", description.proxy}};
    }
    return {};
}

} // namespace qv::aria2w
