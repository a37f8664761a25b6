#include "sdk/endpoints/MetalinkFileTaskImpl.h"

#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

namespace qv::cloud::sdk {

MetalinkFileTaskImpl::MetalinkFileTaskImpl(ClientConfiguration const& configuration, std::string const& accessToken,
                                           std::string const& path)
    : SDKTaskHttpGet(configuration, accessToken, "/download" + path, replyLimits::metalink)
{
}

void MetalinkFileTaskImpl::prepareRequestHeaders(web::http::http_request& httpRequest) const
{
    SDKTaskHttpGet::prepareRequestHeaders(httpRequest);
    httpRequest.headers()[web::http::header_names::accept] = "application/metalink4+xml";
}

pplx::task<std::string> MetalinkFileTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readText(response, replySink());
}

} // namespace qv::cloud::sdk
