#pragma once

#include "sdk/AccountData.h"
#include "sdk/http/SDKTaskHttp.h"

#include <string>

namespace qv::cloud::sdk {

/// Creates an account and logs its user in.
class AccountCreationTaskImpl final : public SDKTaskHttp<AccountCreationData, Session>
{
public:
    AccountCreationTaskImpl(ClientConfiguration const& configuration, std::string const& appToken);

private:
    Bytes prepareRequest(AccountCreationData const& request) const override;
    pplx::task<Response> processResponse(web::http::http_response const& response) const override;
};

} // namespace qv::cloud::sdk
