#pragma once

#include "sdk/http/SDKTaskHttp.h"

#include <string>

namespace qv::cloud::sdk {

/// Fetches the metalink document of one download and hands it on untouched.
class MetalinkFileTaskImpl final : public SDKTaskHttpGet<std::string, std::string>
{
public:
    MetalinkFileTaskImpl(ClientConfiguration const& configuration, std::string const& accessToken,
                         std::string const& path);

private:
    void prepareRequestHeaders(web::http::http_request& httpRequest) const override;
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
