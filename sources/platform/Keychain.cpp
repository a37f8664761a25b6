/*
 * Keeps secrets in the desktop's Secret Service through the blocking calls of libsecret. Each
 * public function makes a temporary `ItemSession`, which connects, builds the attributes that
 * identify the item, carries out one operation and lets go of the connection. Errors that the
 * library reports pass through `checked` and become a `KeychainError` with the status chosen for
 * that step. Owning pointers free the handles, also when an exception leaves.
 */
#include "platform/Keychain.h"

#include "platform/Root.h"

#include <libsecret/secret.h>

#include <memory>

namespace qv::platform {

namespace {

// The release function is part of the type: the constant converts to that function when the
// pointer calls it, so no function pointer is stored.
template <typename Handle, auto release>
using Owned = std::unique_ptr<Handle, std::integral_constant<decltype(release), release>>;

// Frees the list together with the reference it holds on each item.
void releaseItems(GList* items)
{
    g_list_free_full(items, g_object_unref);
}

// The schema's name and both attributes take part in matching, so a change to any of them makes
// items stored earlier impossible to find.
SecretSchema const schema{
    .name = "com.velmora.GenericPassword",
    .flags = SECRET_SCHEMA_NONE,
    .attributes = {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"root", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

/// Runs a call whose last argument takes its error, and throws that.
template <typename Call>
auto checked(KeychainStatus statusOnFailure, Call call)
{
    GError* error = nullptr;
    auto const result = call(&error);
    // Takes ownership before the throw. The exception copies the message, and only then does
    // unwinding free the error.
    if (Owned<GError, g_error_free> const ownedError{error}) {
        throw KeychainError(statusOnFailure, error->message);
    }
    return result;
}

/// One conversation with the service about one item. The library's shared connection is avoided, because without a
/// GLib main loop it never notices that the service has been restarted.
class ItemSession
{
public:
    explicit ItemSession(std::string const& name)
        : m_name(name)
        , m_service(checked(KeychainStatus::NotAvailable,
                            [](GError** error) {
                                // Opening the session along with the connection makes a failure of
                                // either show up here, as `NotAvailable`.
                                return secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr,
                                                                SECRET_SERVICE_OPEN_SESSION, nullptr, error);
                            }))
        , m_attributes(secret_attributes_build(&schema, "name", name.c_str(), "root", root().c_str(), nullptr))
    {
        if (!m_attributes) {
            throw KeychainError(KeychainStatus::InputOutputError, "the item's name or the root is not UTF-8");
        }
    }

    std::optional<std::string> find() const
    {
        auto const items = search(SECRET_SEARCH_LOAD_SECRETS);
        // GLib's empty list is a null pointer, so null means that nothing matched.
        if (!items) {
            return std::nullopt;
        }
        Owned<SecretValue, secret_value_unref> const value(secret_item_get_secret(SECRET_ITEM(items->data)));
        // The search asks for unlocking, but an item that remains locked still comes back, only
        // without its secret.
        if (!value) {
            throw KeychainError(KeychainStatus::Locked, "the keychain stayed locked");
        }
        gsize length = 0;
        auto const* bytes = secret_value_get(value.get(), &length);
        // The explicit length keeps zero bytes inside the secret.
        return std::string(bytes, length);
    }

    void store(std::string const& secret) const
    {
        Owned<SecretValue, secret_value_unref> const value(
            secret_value_new(secret.c_str(), static_cast<gssize>(secret.size()), "text/plain"));
        auto const stored = checked(KeychainStatus::InputOutputError, [&](GError** error) {
            // The name serves twice: within the attributes it identifies the item, and here it is
            // also the label that keychain programs show.
            return secret_service_store_sync(m_service.get(), &schema, m_attributes.get(), SECRET_COLLECTION_DEFAULT,
                                             m_name.c_str(), value.get(), nullptr, error);
        });
        // No error was reported, yet nothing was stored; this is treated as a keychain that stayed
        // locked.
        if (!stored) {
            throw KeychainError(KeychainStatus::Locked, "the keychain stayed locked");
        }
    }

    void remove() const
    {
        // Without this flag the search would stop at the first match, and a second item with the
        // same attributes would survive. An empty list skips the loop.
        auto const items = search(SECRET_SEARCH_ALL);
        for (auto const* item = items.get(); item; item = item->next) {
            // The first deletion that reports an error throws; items deleted before it stay
            // deleted.
            checked(KeychainStatus::InputOutputError,
                    [&](GError** error) { return secret_item_delete_sync(SECRET_ITEM(item->data), nullptr, error); });
        }
    }

private:
    /// Unlike a plain look-up, a search tells an item that is locked from one that is not there.
    Owned<GList, releaseItems> search(SecretSearchFlags flags) const
    {
        return Owned<GList, releaseItems>(checked(KeychainStatus::InputOutputError, [&](GError** error) {
            return secret_service_search_sync(m_service.get(), &schema, m_attributes.get(),
                                              static_cast<SecretSearchFlags>(flags | SECRET_SEARCH_UNLOCK), nullptr,
                                              error);
        }));
    }

    std::string m_name;
    Owned<SecretService, g_object_unref> m_service;
    Owned<GHashTable, g_hash_table_unref> m_attributes;
};

} // namespace

KeychainError::KeychainError(KeychainStatus status, std::string const& reason)
    : std::runtime_error(reason)
    , m_status(status)
{
}

std::optional<std::string> findKeychainItem(std::string const& name)
{
    return ItemSession(name).find();
}

void addKeychainItem(std::string const& name, std::string_view secret)
{
    ItemSession(name).store(std::string(secret));
}

void removeKeychainItem(std::string const& name)
{
    ItemSession(name).remove();
}

} // namespace qv::platform
