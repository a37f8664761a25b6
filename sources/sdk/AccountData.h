#pragma once

#include <string>

namespace qv::cloud::sdk {

struct LogInData
{
    std::string username;
    std::string password;
};

struct AccountCreationData
{
    std::string email;
    std::string emailRepeat;
    std::string password;
    std::string passwordRepeat;
    std::string firstName;
    std::string lastName;
    std::string country;
    std::string language;
};

/// A refresh has no input: the refresh token travels as the bearer.
struct RefreshTokenData
{
};

} // namespace qv::cloud::sdk
