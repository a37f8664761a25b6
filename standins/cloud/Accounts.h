#pragma once

#include "libs/commons/UPID.h"

#include <boost/filesystem/path.hpp>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standins::cloud {

/// The account that every stand-in cloud starts with.
inline constexpr auto demoEmail = "demo@velmora.example";
inline constexpr auto demoPassword = "demo";

struct Tokens
{
    std::string access;
    std::string refresh;
    /// When the access token expires, in seconds since the epoch. Refresh tokens last until they are revoked.
    std::int64_t accessValidUntil = 0;
};

/// The application token, the accounts and the tokens that they were given, kept in a file so that they outlive a
/// restart. Safe to use from any thread.
class Accounts
{
public:
    using Licences = std::vector<qv::commons::UPID>;

    Accounts(boost::filesystem::path file, std::chrono::seconds accessTokenLifetime);
    ~Accounts();

    [[nodiscard]] std::string appToken() const;

    /// Creates an account without licences. False if the address is taken.
    [[nodiscard]] bool add(std::string const& email, std::string const& password);
    [[nodiscard]] bool passwordMatches(std::string const& email, std::string const& password) const;

    /// Nothing for an account that owns whatever the catalogue marks as licensed, as the demo account does at first.
    /// Both throw `std::out_of_range` for an unknown account.
    [[nodiscard]] std::optional<Licences> licences(std::string const& email) const;
    void setLicences(std::string const& email, Licences const& licences);

    /// Earlier tokens stay valid: a client's keychain holds the refresh token of its last log-in, not the latest.
    [[nodiscard]] Tokens issueTokens(std::string const& email);

    /// The address of the token's account; nothing for a token that is unknown, expired or revoked.
    [[nodiscard]] std::optional<std::string> ownerOfAccessToken(std::string const& token) const;
    [[nodiscard]] std::optional<std::string> ownerOfRefreshToken(std::string const& token) const;

    /// Makes every client refresh its session.
    void expireAccessTokens();
    /// Makes every client sign in again.
    void revokeTokens();

private:
    struct State;

    void save() const;

    boost::filesystem::path const m_file;
    std::chrono::seconds const m_accessTokenLifetime;
    mutable std::mutex m_mutex;
    std::unique_ptr<State> m_state;
};

} // namespace standins::cloud
