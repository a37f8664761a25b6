#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace qv {

class keychain_error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Named secrets in the user's keychain. The calls block and are safe on any thread.
class Keychain
{
public:
    explicit Keychain(std::string storeName);

    /// Nothing when there is no such item.
    /// @throws keychain_error when the keychain cannot tell.
    [[nodiscard]] std::optional<std::string> retrieve(std::string const& key) const;

    /// Replaces the item. An empty value is stored like any other.
    /// @throws keychain_error
    void store(std::string const& key, std::string const& value) const;

private:
    std::string itemName(std::string const& key) const;

    std::string m_storeName;
};

} // namespace qv
