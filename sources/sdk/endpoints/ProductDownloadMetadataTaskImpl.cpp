#include "sdk/endpoints/ProductDownloadMetadataTaskImpl.h"

#include "halvex/api/download/proto/full_product.pb.h"
#include "halvex/api/download/proto/player.pb.h"
#include "halvex/api/download/proto/update.pb.h"
#include "sdk/endpoints/ArtifactConversion.h"
#include "sdk/endpoints/DownloadPaths.h"
#include "sdk/http/Messages.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

namespace qv::cloud::sdk {

namespace {

template <class Reply>
std::vector<ProductDownloadMetadata> parseArtifacts(Bytes const& body)
{
    auto const reply = parseReply<Reply>(body);
    std::vector<ProductDownloadMetadata> records;
    for (auto const& artifact : reply.response_body().artifacts()) {
        records.push_back(toProductDownloadMetadata(artifact));
    }
    return records;
}

constexpr auto parseFullProduct = parseArtifacts<api::download::full_product::ServerToClient>;
constexpr auto parseUpdate = parseArtifacts<api::download::update::ServerToClient>;
constexpr auto parsePlayer = parseArtifacts<api::download::player::ServerToClient>;

} // namespace

ProductDownloadMetadataTaskImpl::ProductDownloadMetadataTaskImpl(ClientConfiguration const& configuration,
                                                                 std::string const& accessToken, Request const& request)
    : SDKTaskHttpGet(configuration, accessToken, toUrlPath(request), replyLimits::listing)
{
}

pplx::task<std::vector<ProductDownloadMetadata>>
ProductDownloadMetadataTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readBody(response, replySink()).then([type = request().type](Bytes const& body) {
        switch (type) {
        case Request::Type::Update:
            return parseUpdate(body);
        case Request::Type::Player:
            return parsePlayer(body);
        default:
            return parseFullProduct(body);
        }
    });
}

} // namespace qv::cloud::sdk
