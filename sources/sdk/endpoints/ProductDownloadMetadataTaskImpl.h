#pragma once

#include "sdk/ProductDownloadMetadata.h"
#include "sdk/ProductDownloadMetadataRequest.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>
#include <vector>

namespace qv::cloud::sdk {

/// Fetches the artifacts of one product as records.
class ProductDownloadMetadataTaskImpl final
    : public SDKTaskHttpGet<ProductDownloadMetadataRequest, std::vector<ProductDownloadMetadata>>
{
public:
    ProductDownloadMetadataTaskImpl(ClientConfiguration const& configuration, std::string const& accessToken,
                                    Request const& request);

private:
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
