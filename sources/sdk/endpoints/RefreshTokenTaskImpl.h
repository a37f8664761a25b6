#pragma once

#include "sdk/AccountData.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>

namespace qv::cloud::sdk {

/// Trades a refresh token for a new session.
class RefreshTokenTaskImpl final : public SDKTaskHttp<RefreshTokenData, Session>
{
public:
    RefreshTokenTaskImpl(ClientConfiguration const& configuration, std::string const& refreshToken);

private:
    Bytes prepareRequest(RefreshTokenData const& request) const override;
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

/// Runs a `RefreshTokenTaskImpl` and blocks until it has ended.
[[nodiscard]] Session requestSessionFromRefreshToken(ClientConfiguration const& configuration,
                                                     std::string const& refreshToken);

} // namespace qv::cloud::sdk
