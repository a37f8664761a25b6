#include "helpertool/common/RequestPaths.h"

#include "platform/SystemLog.h"

#include <algorithm>

namespace qv::cloud::helper {

namespace {

/// As much of a path as goes to the log: a request may name one of megabytes.
constexpr std::size_t loggedLength = 256;

} // namespace

std::vector<std::string_view> namesOf(std::string_view path, std::size_t most)
{
    std::vector<std::string_view> names;
    for (auto rest = path; !rest.empty() && names.size() <= most;) {
        auto const end = std::min(rest.find('/'), rest.size());
        if (auto const name = rest.substr(0, end); !name.empty() && name != ".") {
            names.push_back(name);
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
}

std::optional<std::pair<boost::filesystem::path, std::string>> folderAndName(std::string_view path)
{
    auto const trimmed = path.substr(0, path.find_last_not_of('/') + 1);
    auto const separator = trimmed.rfind('/');
    // After the last separator, or from the start when there is none.
    auto const name = trimmed.substr(separator == std::string_view::npos ? 0 : separator + 1);
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    if (separator == std::string_view::npos) {
        return std::pair(boost::filesystem::path("."), std::string(name));
    }
    auto folder = boost::filesystem::path(std::string(trimmed.substr(0, separator + 1))).lexically_normal();
    return std::pair(folder.empty() ? boost::filesystem::path(".") : std::move(folder), std::string(name));
}

bool liesTooDeep(std::string_view const path)
{
    if (namesOf(path, deepestFolder).size() <= deepestFolder) {
        return false;
    }
    std::string line = "error: ";
    line += path.substr(0, loggedLength);
    line += path.size() > loggedLength ? "...: " : ": ";
    line += "it lies more than " + std::to_string(deepestFolder) + " folders deep";
    platform::writeSystemLog(platform::LogPriority::Error, line);
    return true;
}

std::vector<std::string_view> pathsOf(RunInstallerRequest const& request)
{
    std::vector<std::string_view> paths{request.fifoOutName, request.fileErrName, request.pkg};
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
