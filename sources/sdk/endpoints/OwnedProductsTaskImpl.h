#pragma once

#include "sdk/OwnedProduct.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>
#include <vector>

namespace qv::cloud::sdk {

/// Lists the products that the user owns. Its input is ignored.
class OwnedProductsTaskImpl final : public SDKTaskHttpGet<std::string, std::vector<OwnedProduct>>
{
public:
    OwnedProductsTaskImpl(ClientConfiguration const& configuration, std::string const& accessToken);

private:
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
