/*
 * Reads the bearer token of a request and resolves it to what the endpoint needs. A missing or
 * malformed header and a wrong application token throw a `Violation`; an access or refresh token
 * without an owner throws a `Refusal` that reports it as expired.
 */
#include "standins/cloud/api/Call.h"

#include "standins/cloud/api/Messages.h"

#include <string_view>

namespace standins::cloud {

namespace {

/// Empty before anyone has signed in, and then the blank behind "Bearer" has been trimmed away too.
std::string bearer(Request const& request)
{
    constexpr std::string_view prefix = "Bearer ";
    auto const value = request.header("authorization");
    if (value.starts_with(prefix)) {
        return value.substr(prefix.size());
    }
    // Only a bare "Bearer" gets here and passes. A missing header reads as an empty string, fails
    // both tests and throws.
    if (value + ' ' == prefix) {
        return {};
    }
    throw Violation{status::unauthorized, "it has no bearer token"};
}

std::string ownerOrExpired(std::optional<std::string> const& owner)
{
    // An unknown token cannot be told from an expired one here, nor can an empty one if it has no
    // owner.
    if (!owner) {
        throw Refusal{status::unauthorized, tokenExpiredErrorId, "The token has expired."};
    }
    return *owner;
}

} // namespace

void Call::requireAppToken() const
{
    if (bearer(request) != cloud.appToken()) {
        throw Violation{status::unauthorized, "its bearer is not the application token"};
    }
}

std::string Call::requireAccessToken() const
{
    return ownerOrExpired(cloud.accounts().ownerOfAccessToken(bearer(request)));
}

std::string Call::requireRefreshToken() const
{
    return ownerOrExpired(cloud.accounts().ownerOfRefreshToken(bearer(request)));
}

} // namespace standins::cloud
