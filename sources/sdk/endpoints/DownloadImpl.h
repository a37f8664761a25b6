#pragma once

#include "sdk/Download.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>

namespace qv::cloud::sdk {

/// Downloads the product-information file, a static file outside the versioned API that needs no token.
class DownloadImpl final : public SDKTaskHttpGet<DownloadRequest, DownloadResponse>
{
public:
    DownloadImpl(ClientConfiguration const& configuration, std::string const& appToken);

private:
    void prepareRequestHeaders(web::http::http_request& httpRequest) const override;
    /// Whether it asks for the file compressed in transit; it then unpacks it itself.
    [[nodiscard]] bool compressed() const;
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
