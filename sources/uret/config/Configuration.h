#pragma once

#include <mutex>
#include <string>

namespace qv::uret::cfg {

enum class OptInStatus
{
    NotRead = 0,
    /// The user has never chosen, which counts as opted in.
    NotSet = 1,
    OptedOut = 2,
    OptedIn = 3,
};

/// Which preference domain is the library's own, and the user's consent as stored there. Safe to call from any thread.
class Configuration
{
public:
    /// Names the domain that all of the maker's applications share. Outside a run it is also the library's own.
    static constexpr char const* sharedRegistryKey = "Shared";

    /// Moves to another domain, from which the consent is read anew.
    void reset(std::string name = sharedRegistryKey);

    [[nodiscard]] std::string name() const;

    /// Read on first use: from the own domain, or else from the shared one.
    [[nodiscard]] OptInStatus getOptInStatus();
    /// Stores a changed choice in the own domain.
    void setOptIn(bool optIn);

    /// A text from the own domain, or else from the shared one, or else `fallback`. Empty counts as absent.
    [[nodiscard]] std::string setting(std::string const& key, std::string const& fallback) const;

private:
    mutable std::mutex m_mutex;
    std::string m_name = sharedRegistryKey;
    OptInStatus m_optInStatus = OptInStatus::NotRead;
};

extern Configuration g_configuration;

/// The random identifier that the maker's applications share under `key`; the first to ask creates it, or hands over
/// the one in its own domain. Empty when it cannot be stored.
[[nodiscard]] std::string acquireUUID(std::string const& key);

/// The text of a new random UUID.
[[nodiscard]] std::string randomUUID();

} // namespace qv::uret::cfg
