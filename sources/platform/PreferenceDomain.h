#pragma once

#include "platform/PropertyList.h"
#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv::platform {

enum class PreferenceScope
{
    User,
    AllUsers,
};

/// One preference domain: a property-list file of typed values.
///
/// The object is only the file's name. Every read goes to the file and every write replaces it atomically under a lock,
/// so all threads and processes see each other's changes at once and none drops another's keys. A missing or damaged
/// file reads as empty, and so do a link and a file too large to be real, which are never opened. A write creates a
/// missing or empty file, but fails on one that it cannot read, which it leaves as it is and names in the system log:
/// what another writer put there may be more than it can see. It also fails when its outcome would be more than a
/// reader takes. A rewritten file keeps its permissions, except that nobody but its owner may write it afterwards.
class PreferenceDomain
{
public:
    /// A name that is empty or holds "/" or NUL names no domain: it never exists and every write fails.
    PreferenceDomain(std::string_view name, PreferenceScope scope);

    /// The domain that is kept in `file`, a real path including its ".plist".
    [[nodiscard]] static PreferenceDomain inFile(boost::filesystem::path file);

    /// Empty when the name names no domain.
    [[nodiscard]] boost::filesystem::path const& file() const { return m_file; }

    /// Whether the file is there, not as a link, and may be read. Costs two file look-ups.
    [[nodiscard]] bool exists() const;
    /// Whether the file is there, not as a link, and may be changed.
    [[nodiscard]] bool isWritable() const;

    /// Why the file may not be trusted with settings that say where anything is sent, in words for a log: it is a link
    /// or no regular file, larger than a reader takes, owned by another user than `platform::isTrustedOwner` trusts, or
    /// open to writes by anybody but its owner, any of whom could have chosen what it says. Empty when it may be
    /// trusted, and when it is missing. Opens nothing, so a pipe in its place cannot hold the caller.
    [[nodiscard]] std::string distrust() const;

    /// The same of the file open at `descriptor`, which was opened by `file()`, as `platform::trustOf` judges it on the
    /// descriptor itself: what is read from there is what was judged. Also refused when the name is a link.
    [[nodiscard]] std::string distrust(int descriptor) const;

    /// Creates an empty domain unless it exists.
    [[nodiscard]] bool create() const;
    /// Removes the whole domain. True when it is gone afterwards.
    [[nodiscard]] bool erase() const;

    [[nodiscard]] PropertyMap values() const;
    [[nodiscard]] StringList keys() const;
    [[nodiscard]] std::optional<PropertyValue> value(std::string_view key) const;

    /// The value under `key`, if there is one and it has that type.
    template <typename Value>
    [[nodiscard]] std::optional<Value> get(std::string_view key) const
    {
        return findProperty<Value>(values(), key);
    }

    [[nodiscard]] bool setValue(std::string_view key, PropertyValue const& value) const;
    /// True when the key is gone afterwards.
    [[nodiscard]] bool remove(std::string_view key) const;

    /// Lets `edit` change the current values and stores the outcome, all in one step under the lock. An edit that
    /// changes nothing writes nothing. `edit` must not write to a domain itself.
    [[nodiscard]] bool update(std::function<void(PropertyMap&)> const& edit) const;

    /// What `update` would store, for one who replaces `file()` by its own means, as `QSettings` does: the file's own
    /// text with `edit` applied, so that entries of types that a `PropertyMap` cannot hold stay unless `edit` sets
    /// their keys. Nothing where `update` would fail before writing: when the file cannot be read or the outcome would
    /// be more than a reader takes, which the system log names, and when a key or a string holds a NUL. Call it under
    /// `lock`.
    [[nodiscard]] std::optional<std::string> updatedText(std::function<void(PropertyMap&)> const& edit) const;

    /// Keeps other writers out until the result is closed, for one who replaces `file()` by its own means, as
    /// `QSettings` does. The lock covers all domains in the same folder and is not recursive. Invalid on failure.
    [[nodiscard]] FileDescriptor lock() const;

private:
    PreferenceDomain() = default;

    boost::filesystem::path m_file;
};

} // namespace qv::platform
