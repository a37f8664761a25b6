#pragma once

#include "sdk/AccountData.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>

namespace qv::cloud::sdk {

/// Logs in with a user name and a password.
class LogInTaskImpl final : public SDKTaskHttp<LogInData, Session>
{
public:
    LogInTaskImpl(ClientConfiguration const& configuration, std::string const& appToken);

private:
    Bytes prepareRequest(LogInData const& request) const override;
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
