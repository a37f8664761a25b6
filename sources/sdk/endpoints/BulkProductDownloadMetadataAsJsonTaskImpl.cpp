#include "sdk/endpoints/BulkProductDownloadMetadataAsJsonTaskImpl.h"

#include "sdk/endpoints/DownloadPaths.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

namespace qv::cloud::sdk {

BulkProductDownloadMetadataAsJsonTaskImpl::BulkProductDownloadMetadataAsJsonTaskImpl(
    ClientConfiguration const& configuration, std::string const& accessToken, ArtifactType type)
    : SDKTaskHttpGet(configuration, accessToken, detail::toUrlPath(type), replyLimits::listing)
{
}

void BulkProductDownloadMetadataAsJsonTaskImpl::prepareRequestHeaders(web::http::http_request& httpRequest) const
{
    SDKTaskHttpGet::prepareRequestHeaders(httpRequest);
    httpRequest.headers()[web::http::header_names::accept] = jsonContentType;
}

pplx::task<std::string>
BulkProductDownloadMetadataAsJsonTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readJsonText(response, replySink());
}

} // namespace qv::cloud::sdk
