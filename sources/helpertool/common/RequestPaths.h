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

/// The names of a path as the kernel takes them, ".." among them, without the empty ones and ".": no more than
/// `most` + 1 of them, so that a path of megabytes costs no more than a short one.
[[nodiscard]] std::vector<std::string_view> namesOf(std::string_view path, std::size_t most);

/// The folder that holds what a path names, and its name there: "a/b/" names "b" in "a", and "a/x/../b" names "b" in
/// "a", whatever "x" leads to. Nothing for a path that names nothing inside a folder: an empty one, "/", and one whose
/// last name, as written, is "." or "..", which would be the folder that holds the named one, or the one above that.
[[nodiscard]] std::optional<std::pair<boost::filesystem::path, std::string>> folderAndName(std::string_view path);

/// Whether `path` holds more than `deepestFolder` names, as `namesOf` counts them. Logs the path, shortened.
[[nodiscard]] bool liesTooDeep(std::string_view path);

/// The paths that each request names, which the helper walks one name at a time and refuses beyond `deepestFolder`.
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

/// Whether a path that the request names lies deeper than `deepestFolder`, as `liesTooDeep` says.
template <typename Request>
[[nodiscard]] bool namesAPathTooDeep(Request const& request)
{
    for (auto const path : pathsOf(request)) {
        if (liesTooDeep(path)) {
            return true;
        }
    }
    return false;
}

} // namespace qv::cloud::helper
