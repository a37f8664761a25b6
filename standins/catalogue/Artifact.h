#pragma once

#include "libs/commons/DownloadID.h"
#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standins::catalogue {

enum class ArtifactType
{
    FullProduct,
    Update,
    Player,
};

/// One download. All are for the Mac platform and have exactly one file, of the installer type.
struct Artifact
{
    /// Follows from product, type and version, so it is the same in every run.
    qv::commons::DownloadID id{};
    qv::commons::UPID upid{};
    ArtifactType type = ArtifactType::FullProduct;
    std::string title{};
    qv::commons::VersionNumber version{};
    /// As "2020-03-01 10:00:00".
    std::string releaseDate{};
    std::string fileName{};
    /// Exact, although the file may not have been built yet.
    std::uint64_t fileSize = 0;
    /// "/metalinks/" and the id: what a client appends to "/v1/download".
    std::string url{};
};

/// The artifact's version as the metadata spells it: three components, or four when it has a build number.
[[nodiscard]] std::string versionText(qv::commons::VersionNumber const& version);

/// "new_product_type", "update_type" or "player_type".
[[nodiscard]] std::string typeText(ArtifactType type);

/// The whole body of a JSON download reply that lists these artifacts.
[[nodiscard]] std::string toDownloadJson(std::vector<Artifact> const& artifacts);

} // namespace standins::catalogue
