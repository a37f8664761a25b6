#pragma once

#include <optional>
#include <string>

/// The current user's preferences in the maker's domains, each named by what follows "com.velmora.".
/// Safe to call from any thread. A value of another type counts as absent.
namespace qv::uret::reg {

/// Flags are stored as integers, of which only 1 is true. A value that cannot be stored is named in the system log.
[[nodiscard]] std::optional<bool> getRegistryFlag(std::string const& configurationName, std::string const& key);
void setRegistryFlag(std::string const& configurationName, std::string const& key, bool flag);

[[nodiscard]] std::optional<std::string> getRegistryString(std::string const& configurationName,
                                                           std::string const& key);
/// False when the value could not be stored.
bool setRegistryString(std::string const& configurationName, std::string const& key, std::string const& text);

} // namespace qv::uret::reg
