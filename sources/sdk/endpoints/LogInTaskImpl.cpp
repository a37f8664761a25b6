#include "sdk/endpoints/LogInTaskImpl.h"

#include "halvex/api/auth/proto/url_token.pb.h"
#include "sdk/http/Messages.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

namespace qv::cloud::sdk {

LogInTaskImpl::LogInTaskImpl(ClientConfiguration const& configuration, std::string const& appToken)
    : SDKTaskHttp(configuration, appToken, "/auth/token", replyLimits::message)
{
}

Bytes LogInTaskImpl::prepareRequest(LogInData const& request) const
{
    api::auth::url_token::ClientToServer message;
    message.set_username(request.username);
    message.set_password(request.password);
    return serializeMessage(message);
}

pplx::task<Session> LogInTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readBody(response, replySink()).then([](Bytes const& body) {
        auto const reply = parseReply<api::auth::url_token::ServerToClient>(body);
        auto const& tokens = reply.response_body();
        return Session{tokens.access().token(), tokens.refresh().token()};
    });
}

} // namespace qv::cloud::sdk
