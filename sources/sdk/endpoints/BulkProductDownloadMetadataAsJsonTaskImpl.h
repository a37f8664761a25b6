#pragma once

#include "sdk/ProductDownloadMetadataRequest.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>

namespace qv::cloud::sdk {

/// Fetches the artifacts of all the products that the user owns, as JSON text.
class BulkProductDownloadMetadataAsJsonTaskImpl final : public SDKTaskHttpGet<ArtifactType, std::string>
{
public:
    BulkProductDownloadMetadataAsJsonTaskImpl(ClientConfiguration const& configuration, std::string const& accessToken,
                                              ArtifactType type);

private:
    void prepareRequestHeaders(web::http::http_request& httpRequest) const override;
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
