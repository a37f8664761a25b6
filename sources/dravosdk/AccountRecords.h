#pragma once

#include <cstdint>
#include <string>

namespace dravo {

namespace user {

struct Credentials
{
    std::string username;
    std::string password;
};

} // namespace user

/// The account data of the user who is signed in at the daemon.
struct UserInfo
{
    std::string userid;
    std::string firstname;
    std::string lastname;
    std::string country;
    std::string language;
    std::string username;
    bool isValid = false;

    bool operator==(UserInfo const&) const = default;
};

/// The device authorization response of RFC 8628, and how the daemon's exchange with the identity service went.
struct DeviceCodeLoginResponse
{
    std::string userCode;
    std::string verificationUri;
    std::string verificationUriComplete;
    std::uint32_t pollInterval = 0;
    std::uint32_t httpStatus = 0;
    std::string statusMessage;

    bool operator==(DeviceCodeLoginResponse const&) const = default;
};

struct CheckForAccessResponse
{
    std::uint32_t httpStatus = 0;
    std::string statusMessage;

    bool operator==(CheckForAccessResponse const&) const = default;
};

/// The identity service's tokens. They are secrets: the client passes them through and keeps no copy.
struct Auth0AccessTokenResponse
{
    std::string accessToken;
    std::string idToken;

    bool operator==(Auth0AccessTokenResponse const&) const = default;
};

/// The state of the daemon's own connection to the cloud.
enum class ApiConnectionStatus : std::int32_t
{
    CONNECTED = 0,
    API_UNREACHABLE = 1,
    NO_INTERNET = 2,
    UNKNOWN = 3,
};

/// The daemon's preferences. The locations are folder paths as the daemon stores them, unchecked.
struct Preferences
{
    std::string downloadLocation;
    std::string contentLocation;
    std::string installLocation;
    std::string vst32Location;
    std::string vst64Location;
    bool dataTrackingEnabled = false;

    bool operator==(Preferences const&) const = default;
};

} // namespace dravo
