#include "sdk/endpoints/RefreshTokenTaskImpl.h"

#include "halvex/api/auth/proto/url_refresh_token.pb.h"
#include "sdk/http/Messages.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

#include <memory>

namespace qv::cloud::sdk {

RefreshTokenTaskImpl::RefreshTokenTaskImpl(ClientConfiguration const& configuration, std::string const& refreshToken)
    : SDKTaskHttp(configuration, refreshToken, "/auth/refresh_token", replyLimits::message)
{
}

Bytes RefreshTokenTaskImpl::prepareRequest(RefreshTokenData const& /*request*/) const
{
    return {};
}

pplx::task<Session> RefreshTokenTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readBody(response, replySink()).then([](Bytes const& body) {
        auto const reply = parseReply<api::auth::url_refresh_token::ServerToClient>(body);
        auto const& tokens = reply.response_body();
        return Session{tokens.access().token(), tokens.refresh().token()};
    });
}

Session requestSessionFromRefreshToken(ClientConfiguration const& configuration, std::string const& refreshToken)
{
    auto const task = std::make_shared<RefreshTokenTaskImpl>(configuration, refreshToken);
    task->start({});
    return task->get();
}

} // namespace qv::cloud::sdk
