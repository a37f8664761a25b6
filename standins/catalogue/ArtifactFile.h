#pragma once

#include "standins/catalogue/Catalogue.h"

// An artifact's size is published long before anyone asks for its file. So the size is a bound that follows from the
// product, and the file is padded up to it, which none of the four formats minds.
namespace standins::catalogue {

/// The download of one release of a completed product.
[[nodiscard]] Artifact describeArtifact(Product const& product, Release const& release, ArtifactType type);

/// Builds the artifact's file in `cacheFolder` unless it is there. Threads and processes may share the folder.
[[nodiscard]] PackageFile provideArtifactFile(Product const& product, Artifact const& artifact,
                                              boost::filesystem::path const& cacheFolder);

} // namespace standins::catalogue
