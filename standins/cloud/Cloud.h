#pragma once

#include "standins/catalogue/Catalogue.h"
#include "standins/cloud/Accounts.h"
#include "standins/cloud/Faults.h"
#include "standins/cloud/RequestLog.h"

#include <boost/filesystem/path.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace standins::cloud {

class Server;

/// The id of the error that answers an unknown, expired or revoked token.
inline constexpr auto tokenExpiredErrorId = "base-token_expired_error";

struct Options
{
    /// Keeps the accounts, the tokens and the built packages from one run to the next.
    boost::filesystem::path stateFolder{};
    /// 0 takes a free one.
    std::uint16_t port = 0;
    /// How many products to generate beyond the built-in ones.
    std::size_t generatedProducts = 0;
    std::chrono::seconds accessTokenLifetime = std::chrono::hours{1};
};

/// Stands in for the maker's cloud API, its download servers and its artwork, over plain HTTP on the loopback
/// interface, for as long as it lives. Safe to use from any thread. README.md lists what it serves.
class Cloud
{
public:
    using FeatureToggles = std::map<std::string, std::string>;

    static constexpr auto scheme = "http";
    static constexpr auto host = "127.0.0.1";

    /// Throws a `std::exception` when the port is in use or the state cannot be read or written.
    explicit Cloud(Options const& options);
    ~Cloud();

    [[nodiscard]] std::uint16_t port() const;
    /// Scheme, host and port, without a final "/".
    [[nodiscard]] std::string url() const;
    [[nodiscard]] std::string appToken() const { return m_accounts.appToken(); }

    /// What is added or published here is on offer at once.
    [[nodiscard]] catalogue::Catalogue& catalogue() { return m_catalogue; }
    [[nodiscard]] Accounts& accounts() { return m_accounts; }
    [[nodiscard]] Faults& faults() { return m_faults; }
    [[nodiscard]] RequestLog& log() { return m_log; }

    /// What an account owns now. Throws `std::out_of_range` for an unknown one.
    [[nodiscard]] Accounts::Licences licences(std::string const& email) const;

    /// The same for every product and account; none at first.
    [[nodiscard]] FeatureToggles featureToggles() const;
    void setFeatureToggles(FeatureToggles toggles);

private:
    Accounts m_accounts;
    catalogue::Catalogue m_catalogue;
    Faults m_faults;
    RequestLog m_log;
    mutable std::mutex m_togglesMutex;
    FeatureToggles m_toggles;
    std::unique_ptr<Server> m_server;
};

} // namespace standins::cloud
