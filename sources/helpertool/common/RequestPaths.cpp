/*
 * Decides on the text of a request's path whether the helper takes it, and splits one that it
 * takes. `refusalOfPath` holds the rules and gives the reason; `refusesPath` makes a yes or no and
 * a log line of it, and `folderAndName` asks it again before it splits. The `pathsOf` overloads
 * supply the paths that the `namesARefusedPath` template checks.
 */
#include "helpertool/common/RequestPaths.h"

#include "platform/SystemLog.h"
#include "platform/detail/FolderWalk.h"

namespace qv::cloud::helper {

namespace {

/// As much of a path as goes to the log: a request may name one of megabytes.
constexpr std::size_t loggedLength = 256;

/// Whether an absolute path has "." or ".." among its names. Each name follows a separator, so one of them is a
/// separator and one or two dots, before the next separator or the end.
bool namesADot(std::string_view path)
{
    for (std::string_view const dots : {"/.", "/.."}) {
        auto const length = dots.size();
        for (auto at = path.find(dots); at != std::string_view::npos; at = path.find(dots, at + 1)) {
            // Ordinary names may begin with dots: in "/a/..b" a "b" follows the match, so it does
            // not count, while in "/a/.." the path ends there and it does.
            if (at + length == path.size() || path[at + length] == '/') {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::string refusalOfPath(std::string_view path)
{
    if (path.empty() || path.front() != '/') {
        return "it is no absolute path";
    }
    if (namesADot(path)) {
        return "it names \".\" or \"..\"";
    }
    // A path of exactly `deepestFolder` names still passes.
    if (platform::detail::stepsOf(path, deepestFolder).size() > deepestFolder) {
        return "it lies more than " + std::to_string(deepestFolder) + " folders deep";
    }
    return {};
}

bool refusesPath(std::string_view const path)
{
    auto const refusal = refusalOfPath(path);
    if (refusal.empty()) {
        return false;
    }
    std::string line = "error: ";
    line += path.substr(0, loggedLength);
    // A path of 256 characters is logged whole; one of 300 is cut after 256 and marked with the
    // dots.
    line += path.size() > loggedLength ? "...: " : ": ";
    line += refusal;
    platform::writeSystemLog(platform::LogPriority::Error, line);
    return true;
}

std::optional<std::pair<boost::filesystem::path, std::string>> folderAndName(std::string_view path)
{
    if (!refusalOfPath(path).empty()) {
        return std::nullopt;
    }
    auto steps = platform::detail::stepsOf(path);
    if (steps.empty()) {
        return std::nullopt;
    }
    boost::filesystem::path folder("/");
    // Stops before the last step, which is the name: "/a/b/c" gives "/a/b" and "c", and "/a" gives
    // "/" and "a". `step + 1` is valid only because an empty list has returned above.
    for (auto step = steps.begin(); step + 1 != steps.end(); ++step) {
        folder /= *step;
    }
    return std::pair(std::move(folder), std::move(steps.back()));
}

std::vector<std::string_view> pathsOf(RunInstallerRequest const& request)
{
    std::vector<std::string_view> paths{request.fifoOutName, request.fileErrName, request.pkg};
    // Both are optional and listed only when set. The views own no text, so they must not outlive
    // the request's.
    for (auto const* path : {&request.choiceChangesXML, &request.target}) {
        if (*path) {
            paths.emplace_back(**path);
        }
    }
    return paths;
}

std::vector<std::string_view> pathsOf(CreateDirRequest const& request)
{
    return {request.path};
}

std::vector<std::string_view> pathsOf(RemoveRequest const& request)
{
    return {request.path};
}

std::vector<std::string_view> pathsOf(CopyFileRequest const& request)
{
    return {request.source, request.destination};
}

std::vector<std::string_view> pathsOf(ExtractArchiveRequest const& request)
{
    return {request.source, request.destination};
}

std::vector<std::string_view> pathsOf(ExpandPackageRequest const& request)
{
    return {request.source, request.destination};
}

std::vector<std::string_view> pathsOf(DefaultsReadRequest const&)
{
    return {};
}

std::vector<std::string_view> pathsOf(DefaultsDeleteRequest const&)
{
    return {};
}

} // namespace qv::cloud::helper
