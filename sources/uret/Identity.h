#pragma once

#include <string>

/// Lets the tracking service recognise a user across runs and applications without learning a name.
namespace qv::uret::ident {

struct TrackingIdentity
{
    /// "UID" and a salted SHA-256 digest.
    std::string distinctId;
    /// What the digest was taken of: "user", "machine" or "random".
    std::string source;
};

/// The text under `valueName` in one of the maker's preference domains; empty when there is none.
[[nodiscard]] std::string getUserName(std::string const& domainSuffix, std::string const& valueName);

/// Derived anew at each call: from the last user name, or else from the machine's identifier, or else from chance.
[[nodiscard]] TrackingIdentity generateTrackingUserId();

/// "ALIAS" and a new random UUID.
[[nodiscard]] std::string generateUserIdAlias();

} // namespace qv::uret::ident
