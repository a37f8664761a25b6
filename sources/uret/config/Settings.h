#pragma once

/// What an installation can set in the preferences: in the library's own domain, or for all of the maker's applications
/// in the shared one. The library only reads these.
namespace qv::uret::cfg::settings {

struct Setting
{
    char const* key;
    char const* defaultValue;
};

/// The host that serves "/tracking.cfg", with a port if it needs one.
inline constexpr Setting configurationHost{"uret-configuration-host", "config.velmora.example"};
inline constexpr Setting projectToken{"uret-project-token", "a9c3e51d07f28b46c1e9a7d350f6b82e"};
inline constexpr Setting testProjectToken{"uret-test-project-token", "5d1b7f20c84e936a0b2fd6e148a7c953"};

} // namespace qv::uret::cfg::settings
