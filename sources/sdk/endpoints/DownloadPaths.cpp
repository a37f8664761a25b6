#include "sdk/endpoints/DownloadPaths.h"

#include <fmt/format.h>

#include <stdexcept>

namespace qv::cloud::sdk {

namespace {

using RequestType = ProductDownloadMetadataRequest::Type;

constexpr auto platform = "mac";

char const* pathWord(RequestType type)
{
    switch (type) {
    case RequestType::FullProduct:
        return "full-products";
    case RequestType::Update:
        return "updates";
    case RequestType::Player:
        return "players";
    case RequestType::Unspecified:
        break;
    }
    throw std::invalid_argument{
        "You need to specify the download type, probably you want to create the data object using a different ctor."};
}

} // namespace

std::string toUrlPath(ProductDownloadMetadataRequest const& request)
{
    return fmt::format("/download/{}/{}", pathWord(request.type), commons::toString(request.upid));
}

std::string detail::toUrlPath(ArtifactType type)
{
    auto const requestType = type == ArtifactType::Updates ? RequestType::Update : RequestType::FullProduct;
    return fmt::format("/download/me/{}?platform={}", pathWord(requestType), platform);
}

} // namespace qv::cloud::sdk
