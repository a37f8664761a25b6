#include "sdk/endpoints/BulkProductDownloadMetadataAsJsonTaskImpl.h"

#include "sdk/endpoints/DownloadPaths.h"
#include "sdk/http/ReplyBody.h"

namespace qv::cloud::sdk {

BulkProductDownloadMetadataAsJsonTaskImpl::BulkProductDownloadMetadataAsJsonTaskImpl(
    ClientConfiguration const& configuration, std::string const& accessToken, ArtifactType type)
    : SDKTaskHttpGet(configuration, accessToken, detail::toUrlPath(type))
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
    return readJsonText(response);
}

} // namespace qv::cloud::sdk
