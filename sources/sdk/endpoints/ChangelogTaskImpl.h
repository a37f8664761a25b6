#pragma once

#include "sdk/Changelog.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>

namespace qv::cloud::sdk {

/// Fetches a product's release notes.
class ChangelogTaskImpl final : public SDKTaskHttpGet<ChangelogRequest, Changelog>
{
public:
    ChangelogTaskImpl(ClientConfiguration const& configuration, std::string const& appToken,
                      ChangelogRequest const& request);

private:
    Bytes prepareRequest(ChangelogRequest const& request) const override;
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
