#pragma once

#include "sdk/ProductResource.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>

namespace qv::cloud::sdk {

/// Fetches the resources of all products. Its input is ignored.
class AllResourcesTaskImpl final : public SDKTaskHttpGet<std::string, ProductResources>
{
public:
    AllResourcesTaskImpl(ClientConfiguration const& configuration, std::string const& appToken);

private:
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
