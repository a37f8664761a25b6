#pragma once

#include "sdk/ProductDownloadMetadataRequest.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>

namespace qv::cloud::sdk {

/// Fetches the artifacts of one product as JSON text.
class ProductDownloadMetadataAsJsonTaskImpl final : public SDKTaskHttpGet<ProductDownloadMetadataRequest, std::string>
{
public:
    ProductDownloadMetadataAsJsonTaskImpl(ClientConfiguration const& configuration, std::string const& accessToken,
                                          Request const& request);

private:
    void prepareRequestHeaders(web::http::http_request& httpRequest) const override;
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
