#include "dravosdk/messenger/MessageFactory.h"

namespace dravo::messenger::message_factory {

using qv::dravo::daemon::makeDravoMessage;

DravoMessage loginRequest(std::string const& username, std::string const& password)
{
    auto message = makeDravoMessage();
    auto& request = *message.mutable_login_request();
    request.set_username(username);
    request.set_password(password);
    return message;
}

DravoMessage deviceCodeLoginRequest(std::string const& clientName)
{
    auto message = makeDravoMessage();
    message.mutable_device_code_login_request()->set_client_name(clientName);
    return message;
}

DravoMessage auth0LoginRequest(std::string const& authCode, std::string const& codeVerifier,
                               std::string const& redirectUri)
{
    auto message = makeDravoMessage();
    auto& request = *message.mutable_auth0_login_request();
    request.set_auth_code(authCode);
    request.set_code_verifier(codeVerifier);
    request.set_redirect_uri(redirectUri);
    return message;
}

DravoMessage setPreferencesRequest(Preferences const& preferences)
{
    auto message = makeDravoMessage();
    *message.mutable_set_preferences_request()->mutable_preferences() = toProto(preferences);
    return message;
}

DravoMessage soundDownloadUrlRequest(std::uint64_t soundId)
{
    auto message = makeDravoMessage();
    message.mutable_sound_download_url_request()->set_id(soundId);
    return message;
}

} // namespace dravo::messenger::message_factory
