#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The user's keychain, kept by the Secret Service. Items of different roots are apart. The calls block, may make the
// desktop ask the user to unlock, and are safe on any thread.
namespace qv::platform {

/// The numbers are the keychain's own status codes, which appear in messages.
enum class KeychainStatus
{
    NotAvailable = -25291,
    Locked = -25308,
    InputOutputError = -36,
};

/// Any failure of the keychain, including there being none. It never holds a secret.
class KeychainError : public std::runtime_error
{
public:
    KeychainError(KeychainStatus status, std::string const& reason);

    [[nodiscard]] KeychainStatus status() const noexcept { return m_status; }

private:
    KeychainStatus m_status;
};

/// The item's secret; nothing only when the keychain answers that there is no such item.
[[nodiscard]] std::optional<std::string> findKeychainItem(std::string const& name);

/// Stores the secret, which may be empty, in place of any earlier one.
void addKeychainItem(std::string const& name, std::string_view secret);

/// Removes the item if there is one.
void removeKeychainItem(std::string const& name);

} // namespace qv::platform
