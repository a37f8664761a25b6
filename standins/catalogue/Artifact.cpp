#include "standins/catalogue/Artifact.h"

#include <nlohmann/json.hpp>

namespace standins::catalogue {

namespace {

nlohmann::json toJson(Artifact const& artifact)
{
    nlohmann::json const file{
        {"target_file", artifact.fileName}, {"target_dir", "download_dir"}, {"filesize", artifact.fileSize},
        {"type", "installer_type"},         {"url", artifact.url},
    };
    return {
        {"update_id", toString(artifact.id)},
        {"upid", toString(artifact.upid)},
        {"title", artifact.title},
        {"version", versionText(artifact.version)},
        {"release_date", artifact.releaseDate},
        {"type", typeText(artifact.type)},
        {"platform", "mac_platform"},
        {"files", nlohmann::json::array({file})},
    };
}

} // namespace

std::string versionText(qv::commons::VersionNumber const& version)
{
    return toString(version, version.hasBuild || version.build != 0 ? 4 : 3);
}

std::string typeText(ArtifactType type)
{
    switch (type) {
    case ArtifactType::FullProduct:
        return "new_product_type";
    case ArtifactType::Update:
        return "update_type";
    case ArtifactType::Player:
        return "player_type";
    }
    return "unknown_type";
}

std::string toDownloadJson(std::vector<Artifact> const& artifacts)
{
    auto list = nlohmann::json::array();
    for (auto const& artifact : artifacts) {
        list.push_back(toJson(artifact));
    }
    // The compact form leaves UTF-8 as it is and escapes only quotes, backslashes and control characters. The client
    // reads the first two, and the catalogue admits none of the last.
    nlohmann::json reply;
    reply["response_body"]["artifacts"] = std::move(list);
    return reply.dump();
}

} // namespace standins::catalogue
