/*
 * Signs accounts in, renews their tokens and creates accounts. Each endpoint checks the bearer and
 * the body, has `Accounts` issue tokens for an email address and copies them into its own protobuf
 * reply through `setTokens`. Whatever is wrong leaves by exception, as a `Refusal` with an error
 * id and a text for the user or as a `Violation` with a reason.
 */
#include "standins/cloud/api/AccountEndpoints.h"

#include "halvex/api/auth/proto/url_refresh_token.pb.h"
#include "halvex/api/auth/proto/url_token.pb.h"
#include "halvex/api/users/proto/url_root.pb.h"
#include "libs/commons/Uuid.h"
#include "standins/cloud/api/Messages.h"

#include <utility>

namespace standins::cloud::endpoints {

namespace {

using NewAccount = api::users::url_root::ClientToServer;

// The message in `checkFields` repeats this number and has to change with it.
constexpr std::size_t shortestPassword = 8;

// A template because each endpoint has its own generated message type; they share only the names
// of the `access` and `refresh` fields.
template <class Message>
void setTokens(Message& message, Tokens const& tokens)
{
    message.mutable_access()->set_token(tokens.access);
    message.mutable_access()->set_valid_until(tokens.accessValidUntil);
    message.mutable_refresh()->set_token(tokens.refresh);
}

bool looksLikeEmail(std::string const& text)
{
    auto const at = text.find('@');
    return at != 0 && at != std::string::npos && text.find('.', at) != std::string::npos && !text.ends_with('.')
           && text.find(' ') == std::string::npos;
}

// Runs all the checks instead of stopping at the first, so that one reply names every wrong field.
// An account with nothing filled in gets six errors, as two empty addresses or passwords still
// match each other.
std::vector<FieldError> checkFields(NewAccount const& account)
{
    std::vector<FieldError> errors;
    auto const require = [&errors](bool holds, FieldError error) {
        if (!holds) {
            errors.push_back(std::move(error));
        }
    };
    require(looksLikeEmail(account.email()), {"email", "users-invalid_email", "Enter a valid email address."});
    require(account.email_repeat() == account.email(),
            {"email_repeat", "users-email_mismatch", "The email addresses do not match."});
    require(account.password().size() >= shortestPassword,
            {"password", "users-password_too_short", "The password needs at least 8 characters."});
    require(account.password_repeat() == account.password(),
            {"password_repeat", "users-password_mismatch", "The passwords do not match."});
    require(!account.first_name().empty(), {"first_name", "users-field_required", "Enter your first name."});
    require(!account.last_name().empty(), {"last_name", "users-field_required", "Enter your last name."});
    require(!account.country().empty(), {"country", "users-field_required", "Choose your country."});
    require(!account.language().empty(), {"language", "users-field_required", "Choose your language."});
    return errors;
}

// Shared by malformed fields and a taken address, so a client sees the same outer error and tells
// them apart by the field errors.
Refusal accountRefusal(std::vector<FieldError> errors)
{
    return {status::badRequest, "users-invalid_data", "Your account could not be created.", api::base::Error::USER,
            std::move(errors)};
}

} // namespace

Reply logIn(Call const& call)
{
    // Nobody has signed in yet, so the bearer is the application's token and not an account's.
    call.requireAppToken();
    auto const credentials = parseBody<api::auth::url_token::ClientToServer>(call.request);
    auto& accounts = call.cloud.accounts();
    if (!accounts.passwordMatches(credentials.username(), credentials.password())) {
        throw Refusal{status::unauthorized, "auth-invalid_credentials", "The email address or the password is wrong.",
                      api::base::Error::USER};
    }

    api::auth::url_token::ServerToClient reply;
    setTokens(*reply.mutable_response_body(), accounts.issueTokens(credentials.username()));
    return messageReply(std::move(reply));
}

Reply refreshToken(Call const& call)
{
    // The refresh token travels in the header, so anything in the body is a mistake of the client.
    // This is checked before the token.
    if (!call.request.body.empty()) {
        throw Violation{status::badRequest, "a refresh has no body"};
    }
    api::auth::url_refresh_token::ServerToClient reply;
    // The token stands in for the credentials: its owner is the address for which new tokens are
    // issued.
    setTokens(*reply.mutable_response_body(), call.cloud.accounts().issueTokens(call.requireRefreshToken()));
    return messageReply(std::move(reply));
}

Reply createAccount(Call const& call)
{
    call.requireAppToken();
    auto const account = parseBody<NewAccount>(call.request);
    if (auto errors = checkFields(account); !errors.empty()) {
        throw accountRefusal(std::move(errors));
    }
    auto& accounts = call.cloud.accounts();
    // Adding and testing for a taken address are one step, and the fields have been checked by
    // then, so a refused form leaves no account behind.
    if (!accounts.add(account.email(), account.password())) {
        throw accountRefusal({{"email", "users-email_taken", "There is already an account with this email address."}});
    }

    api::users::url_root::ServerToClient reply;
    reply.mutable_response_body()->set_user_id(toString(qv::commons::randomUuid()));
    // The new account is signed in at once, without a call of `logIn`.
    setTokens(*reply.mutable_response_body()->mutable_tokens(), accounts.issueTokens(account.email()));
    return messageReply(std::move(reply));
}

} // namespace standins::cloud::endpoints
