#pragma once

#include "libs/commons/UPID.h"
#include "sdk/FeatureToggles.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>

namespace qv::cloud::sdk {

/// Fetches a product's remote feature toggles.
class FeatureTogglesTaskImpl final : public SDKTaskHttpGet<commons::UPID, FeatureToggles>
{
public:
    FeatureTogglesTaskImpl(ClientConfiguration const& configuration, std::string const& accessToken,
                           commons::UPID const& upid);

private:
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
