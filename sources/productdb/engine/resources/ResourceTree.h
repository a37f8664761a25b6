#pragma once

#include "libs/qvlibs/gp/files/FileName.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace QV::FY3 {

struct ResourceInfo;

/// The folder, in a product's folder or container, below which it ships its resources.
inline constexpr char kStrShippedResourcesFolder[] = "PAResources";

/// Operations on folders of resources. Their callers serialise them.
namespace FileResourceUtilities {

/// The folder with this path, whether or not it exists.
[[nodiscard]] GP::FileName makeFolder(std::string const& path);

[[nodiscard]] std::vector<GP::FileName> listSubFolders(GP::FileName const& folder);

/// Products spell their resources with a file system in mind that ignores letter case, which this one may not do.
/// The exact spelling is preferred.
[[nodiscard]] std::optional<GP::FileName>
findFileIgnoringCase(GP::FileName const& base, std::span<std::string const> levels, std::string const& name);
[[nodiscard]] std::optional<GP::FileName> findFolderIgnoringCase(GP::FileName const& parent, std::string const& name);

/// The first ".meta" file directly in the folder; empty when there is none.
[[nodiscard]] GP::FileName searchMetaFile(GP::FileName const& folder);

/// Takes the file's version if the file describes this resource in a newer one; otherwise changes nothing.
[[nodiscard]] bool readMetaFile(GP::FileName const& metaFile, ResourceInfo& info);

/// Replaces `destination` by a copy of `source` with sanitised folder names and a ".meta" file written from `info`.
/// The old folder goes only once the copy is complete.
[[nodiscard]] bool copyResourceTree(GP::FileName const& source, GP::FileName const& destination,
                                    ResourceInfo const& info);

/// Follows no links. True when the folder is gone afterwards.
bool removeResourceTree(GP::FileName const& folder);

} // namespace FileResourceUtilities

} // namespace QV::FY3
