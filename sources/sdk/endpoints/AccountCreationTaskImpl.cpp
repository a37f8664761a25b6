#include "sdk/endpoints/AccountCreationTaskImpl.h"

#include "halvex/api/users/proto/url_root.pb.h"
#include "sdk/http/Messages.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

namespace qv::cloud::sdk {

AccountCreationTaskImpl::AccountCreationTaskImpl(ClientConfiguration const& configuration, std::string const& appToken)
    : SDKTaskHttp(configuration, appToken, "/users", replyLimits::message)
{
}

Bytes AccountCreationTaskImpl::prepareRequest(AccountCreationData const& request) const
{
    api::users::url_root::ClientToServer message;
    message.set_email(request.email);
    message.set_email_repeat(request.emailRepeat);
    message.set_password(request.password);
    message.set_password_repeat(request.passwordRepeat);
    message.set_first_name(request.firstName);
    message.set_last_name(request.lastName);
    message.set_country(request.country);
    message.set_language(request.language);
    return serializeMessage(message);
}

pplx::task<Session> AccountCreationTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readBody(response, replySink()).then([](Bytes const& body) {
        auto const reply = parseReply<api::users::url_root::ServerToClient>(body);
        auto const& tokens = reply.response_body().tokens();
        return Session{tokens.access().token(), tokens.refresh().token()};
    });
}

} // namespace qv::cloud::sdk
