#include "client/common/Keychain.h"

#include "platform/Keychain.h"

namespace qv {
namespace {

template <typename Operation>
auto reportingAs(std::string const& call, Operation operation)
{
    try {
        return operation();
    } catch (platform::KeychainError const& error) {
        throw keychain_error(call + "() - errno " + std::to_string(static_cast<int>(error.status())));
    }
}

} // namespace

Keychain::Keychain(std::string storeName)
    : m_storeName(std::move(storeName))
{
}

std::optional<std::string> Keychain::retrieve(std::string const& key) const
{
    return reportingAs("SecKeychainFindGenericPassword", [&] { return platform::findKeychainItem(itemName(key)); });
}

void Keychain::store(std::string const& key, std::string const& value) const
{
    reportingAs("SecKeychainItemDelete", [&] { platform::removeKeychainItem(itemName(key)); });
    reportingAs("SecKeychainAddGenericPassword", [&] { platform::addKeychainItem(itemName(key), value); });
}

std::string Keychain::itemName(std::string const& key) const
{
    return "com.velmora." + m_storeName + ' ' + key;
}

} // namespace qv
