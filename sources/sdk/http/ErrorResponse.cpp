#include "sdk/http/ErrorResponse.h"

#include "sdk/ApiException.h"
#include "sdk/http/Messages.h"

#include <cpprest/json.h>

#include <string_view>

namespace qv::cloud::sdk::util {

namespace {

constexpr std::string_view tokenExpiredErrorId = "base-token_expired_error";

ApiError::Target mapErrorTarget(api::base::Error::Target target)
{
    return target == api::base::Error::USER ? ApiError::Target::User : ApiError::Target::Developer;
}

std::shared_ptr<std::vector<ApiFieldError>> toFieldErrors(api::base::ErrorMessage const& errorMessage)
{
    if (errorMessage.field_errors().empty()) {
        return nullptr;
    }
    auto fieldErrors = std::make_shared<std::vector<ApiFieldError>>();
    for (auto const& entry : errorMessage.field_errors()) {
        auto const& error = entry.error();
        fieldErrors->push_back({error.id(), entry.field(), error.message(), mapErrorTarget(error.target())});
    }
    return fieldErrors;
}

[[noreturn]] void throwError(ApiError const& error)
{
    if (error.code == tokenExpiredErrorId) {
        throw Exception{Exception::Type::SessionExpired, {}};
    }
    throw ApiException{error.code, error.message, error.target, error.fieldErrors};
}

/// Null when it is absent. Throws the JSON library's error when `object` is of another kind.
web::json::value const* findMember(web::json::value const& object, std::string const& key)
{
    auto const& members = object.as_object();
    auto const member = members.find(key);
    return member != members.end() ? &member->second : nullptr;
}

std::string textOrEmpty(web::json::value const& object, std::string const& key)
{
    auto const* const member = findMember(object, key);
    return member ? member->as_string() : std::string{};
}

} // namespace

void parseErrorResponse(Bytes const& body)
{
    api::base::ErrorResponse reply;
    parseMessage(body, reply);
    if (!reply.response_head().has_error_message()) {
        throw Exception{Exception::Type::UnexpectedServerStatus, "Unable to parse error message"};
    }

    auto const& errorMessage = reply.response_head().error_message();
    auto const& error = errorMessage.error();
    throwError({error.id(), error.message(), mapErrorTarget(error.target()), toFieldErrors(errorMessage)});
}

void parseErrorResponse(web::json::value const& body)
{
    if (!body.has_field("response_head")) {
        throw ApiException{"no_response_head_json", "No response_head in JSON data", ApiError::Target::Developer};
    }
    auto const* const errorMessage = findMember(body.at("response_head"), "error_message");
    if (!errorMessage) {
        throw Exception{Exception::Type::UnexpectedServerStatus, "No error_message in response_head of JSON data"};
    }
    auto const* const error = findMember(*errorMessage, "error");
    if (!error) {
        throw Exception{Exception::Type::UnexpectedServerStatus, "No error in error_message of JSON data"};
    }
    auto const target = textOrEmpty(*error, "target") == "DEV" ? ApiError::Target::Developer : ApiError::Target::User;
    throwError({textOrEmpty(*error, "id"), textOrEmpty(*error, "message"), target, nullptr});
}

} // namespace qv::cloud::sdk::util
