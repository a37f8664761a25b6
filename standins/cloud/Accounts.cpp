#include "standins/cloud/Accounts.h"

#include "platform/files/Files.h"
#include "standins/cloud/Digests.h"

#include <boost/filesystem/operations.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <map>
#include <system_error>
#include <utility>

namespace standins::cloud {

namespace {

struct Account
{
    std::string salt;
    std::string digest;
    bool ownsLicensedProducts = false;
    std::vector<std::string> licences;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Account, salt, digest, ownsLicensedProducts, licences)

struct AccessGrant
{
    std::string email;
    std::int64_t validUntil = 0;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(AccessGrant, email, validUntil)

Account makeAccount(std::string const& password)
{
    auto const salt = randomSecret();
    return {.salt = salt, .digest = passwordDigest(password, salt)};
}

std::int64_t now()
{
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

} // namespace

struct Accounts::State
{
    std::string appToken;
    std::map<std::string, Account> accounts;
    /// Both by the digest of the token.
    std::map<std::string, AccessGrant> accessTokens;
    std::map<std::string, std::string> refreshTokens;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE(State, appToken, accounts, accessTokens, refreshTokens)
};

Accounts::Accounts(boost::filesystem::path file, std::chrono::seconds accessTokenLifetime)
    : m_file(std::move(file))
    , m_accessTokenLifetime(accessTokenLifetime)
    , m_state(std::make_unique<State>())
{
    if (auto const stored = qv::platform::readFile(m_file)) {
        nlohmann::json::parse(*stored).get_to(*m_state);
        return;
    }

    m_state->appToken = randomSecret();
    m_state->accounts[demoEmail] = makeAccount(demoPassword);
    m_state->accounts[demoEmail].ownsLicensedProducts = true;
    create_directories(m_file.parent_path());
    save();
}

Accounts::~Accounts() = default;

std::string Accounts::appToken() const
{
    std::scoped_lock const lock{m_mutex};
    return m_state->appToken;
}

bool Accounts::add(std::string const& email, std::string const& password)
{
    std::scoped_lock const lock{m_mutex};
    auto const added = m_state->accounts.emplace(email, makeAccount(password)).second;
    save();
    return added;
}

bool Accounts::passwordMatches(std::string const& email, std::string const& password) const
{
    std::scoped_lock const lock{m_mutex};
    auto const entry = m_state->accounts.find(email);
    return entry != m_state->accounts.end() && entry->second.digest == passwordDigest(password, entry->second.salt);
}

std::optional<Accounts::Licences> Accounts::licences(std::string const& email) const
{
    std::scoped_lock const lock{m_mutex};
    auto const& account = m_state->accounts.at(email);
    if (account.ownsLicensedProducts) {
        return std::nullopt;
    }
    Licences licences;
    std::ranges::transform(account.licences, std::back_inserter(licences), qv::commons::toUPID);
    return licences;
}

void Accounts::setLicences(std::string const& email, Licences const& licences)
{
    std::scoped_lock const lock{m_mutex};
    auto& account = m_state->accounts.at(email);
    account.ownsLicensedProducts = false;
    account.licences.clear();
    for (auto const& upid : licences) {
        account.licences.push_back(toString(upid));
    }
    save();
}

Tokens Accounts::issueTokens(std::string const& email)
{
    Tokens tokens{randomSecret(), randomSecret(), now() + m_accessTokenLifetime.count()};

    std::scoped_lock const lock{m_mutex};
    std::erase_if(m_state->accessTokens, [time = now()](auto const& entry) { return entry.second.validUntil < time; });
    m_state->accessTokens[sha256(tokens.access)] = {email, tokens.accessValidUntil};
    m_state->refreshTokens[sha256(tokens.refresh)] = email;
    save();
    return tokens;
}

std::optional<std::string> Accounts::ownerOfAccessToken(std::string const& token) const
{
    std::scoped_lock const lock{m_mutex};
    auto const entry = m_state->accessTokens.find(sha256(token));
    if (entry == m_state->accessTokens.end() || entry->second.validUntil < now()) {
        return std::nullopt;
    }
    return entry->second.email;
}

std::optional<std::string> Accounts::ownerOfRefreshToken(std::string const& token) const
{
    std::scoped_lock const lock{m_mutex};
    auto const entry = m_state->refreshTokens.find(sha256(token));
    return entry != m_state->refreshTokens.end() ? std::optional{entry->second} : std::nullopt;
}

void Accounts::expireAccessTokens()
{
    std::scoped_lock const lock{m_mutex};
    m_state->accessTokens.clear();
    save();
}

void Accounts::revokeTokens()
{
    std::scoped_lock const lock{m_mutex};
    m_state->accessTokens.clear();
    m_state->refreshTokens.clear();
    save();
}

void Accounts::save() const
{
    // Replaced whole, since a stand-in may be killed at any moment; for its owner alone, since it holds the accounts.
    constexpr unsigned ownerOnly = 0600;
    auto const contents = nlohmann::json(*m_state).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    if (!qv::platform::replaceFile(m_file, contents, ownerOnly)) {
        throw std::system_error{errno, std::generic_category(), "Cannot write " + m_file.string()};
    }
}

} // namespace standins::cloud
