#include "sdk/endpoints/ProductDownloadMetadataAsJsonTaskImpl.h"

#include "sdk/endpoints/DownloadPaths.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

namespace qv::cloud::sdk {

ProductDownloadMetadataAsJsonTaskImpl::ProductDownloadMetadataAsJsonTaskImpl(ClientConfiguration const& configuration,
                                                                             std::string const& accessToken,
                                                                             Request const& request)
    : SDKTaskHttpGet(configuration, accessToken, toUrlPath(request), replyLimits::listing)
{
}

void ProductDownloadMetadataAsJsonTaskImpl::prepareRequestHeaders(web::http::http_request& httpRequest) const
{
    SDKTaskHttpGet::prepareRequestHeaders(httpRequest);
    httpRequest.headers()[web::http::header_names::accept] = jsonContentType;
}

pplx::task<std::string>
ProductDownloadMetadataAsJsonTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readJsonText(response, replySink());
}

} // namespace qv::cloud::sdk
