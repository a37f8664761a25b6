#pragma once

#include "helpertool/common/Common.h"

#include <boost/filesystem/path.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The paths that the helper's requests name, and the one way in which the helper takes such a path apart. Only the
// helper uses them. May run on any thread.
namespace qv::cloud::helper {

/// Why the helper refuses a path that a request names, in words for a log; empty when it takes it. A request path is
/// absolute and names neither "." nor "..", so that each of its names means one folder, whichever request reads it and
/// however its folders are reached: with ".." after a link, a cut of the text and the kernel's walk would part. Nor
/// does it hold more than `deepestFolder` names.
[[nodiscard]] std::string refusalOfPath(std::string_view path);

/// Whether `refusalOfPath` refuses `path`. Logs the path, shortened, and why.
[[nodiscard]] bool refusesPath(std::string_view path);

/// The folder that holds what a path that `refusalOfPath` takes names, and its name there: "/a/b/" names "b" in "/a".
/// Nothing for "/", and for a path that it refuses.
[[nodiscard]] std::optional<std::pair<boost::filesystem::path, std::string>> folderAndName(std::string_view path);

/// The paths that each request names, which the helper walks one name at a time and refuses as `refusalOfPath` says.
/// A request of a type without its own function here has none: it does not build, rather than go unchecked.
template <typename Request>
std::vector<std::string_view> pathsOf(Request const&) = delete;

[[nodiscard]] std::vector<std::string_view> pathsOf(RunInstallerRequest const& request);
[[nodiscard]] std::vector<std::string_view> pathsOf(CreateDirRequest const& request);
[[nodiscard]] std::vector<std::string_view> pathsOf(RemoveRequest const& request);
[[nodiscard]] std::vector<std::string_view> pathsOf(CopyFileRequest const& request);
[[nodiscard]] std::vector<std::string_view> pathsOf(ExtractArchiveRequest const& request);
[[nodiscard]] std::vector<std::string_view> pathsOf(ExpandPackageRequest const& request);

/// A preference domain names a file in the preferences folder, never a path: the command assembly refuses one that
/// holds a separator.
template <typename Value>
[[nodiscard]] std::vector<std::string_view> pathsOf(DefaultsWriteRequest<Value> const&)
{
    return {};
}

[[nodiscard]] std::vector<std::string_view> pathsOf(DefaultsReadRequest const& request);
[[nodiscard]] std::vector<std::string_view> pathsOf(DefaultsDeleteRequest const& request);

/// Whether the request names a path that `refusesPath` refuses. An empty one names nothing: each handler answers it
/// as it answers a missing one.
template <typename Request>
[[nodiscard]] bool namesARefusedPath(Request const& request)
{
    for (auto const path : pathsOf(request)) {
        if (!path.empty() && refusesPath(path)) {
            return true;
        }
    }
    return false;
}

} // namespace qv::cloud::helper
