#include "platform/PreferenceDomain.h"

#include "platform/Root.h"
#include "platform/SystemLog.h"
#include "platform/detail/PropertyDocument.h"
#include "platform/files/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace qv::platform {

namespace {

using detail::PropertyDocument;

bool namesDomain(std::string_view name)
{
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool mayAccess(boost::filesystem::path const& file, int access)
{
    return ::access(file.c_str(), access) == 0;
}

void logUnchanged(PreferenceDomain const& domain, std::string_view reason)
{
    writeSystemLog(LogPriority::Error, "Left " + domain.file().string() + " unchanged: " + std::string(reason));
}

/// The file as it was when an edit began, and the document that the edit starts from.
struct Stored
{
    std::optional<std::string> text;
    PropertyDocument document;
};

/// An empty document for a file that is missing or empty, and nothing for one that cannot be read, since replacing it
/// would drop whatever other writers put there.
std::optional<Stored> readForEditing(PreferenceDomain const& domain)
{
    auto text = readFile(domain.file());
    if (!text) {
        if (errno == ENOENT) {
            return Stored{};
        }
        logUnchanged(domain, std::error_code(errno, std::generic_category()).message());
        return std::nullopt;
    }
    auto document = text->empty() ? std::optional(PropertyDocument()) : PropertyDocument::parse(*text);
    if (!document) {
        logUnchanged(domain, "it holds no property list that can be read");
        return std::nullopt;
    }
    return Stored{std::move(text), std::move(*document)};
}

/// Runs `edit`, which says whether the document is fit to be stored, between reading and replacing the file.
bool editDocument(PreferenceDomain const& domain, std::function<bool(PropertyDocument&)> const& edit)
{
    auto const lock = domain.lock();
    if (!lock) {
        return false;
    }
    auto stored = readForEditing(domain);
    if (!stored || !edit(stored->document)) {
        return false;
    }
    auto const edited = stored->document.toXml();
    if (edited == stored->text) {
        return true;
    }
    // Replacing needs only the folder's permission, and would get round that of a read-only file.
    return (!stored->text || domain.isWritable()) && replaceFile(domain.file(), edited);
}

} // namespace

PreferenceDomain::PreferenceDomain(std::string_view name, PreferenceScope scope)
{
    if (namesDomain(name)) {
        auto const folder =
            scope == PreferenceScope::User ? StandardFolder::UserPreferences : StandardFolder::Preferences;
        m_file = standardFolder(folder) / std::string(name).append(".plist");
    }
}

PreferenceDomain PreferenceDomain::inFile(boost::filesystem::path file)
{
    PreferenceDomain domain;
    domain.m_file = std::move(file);
    return domain;
}

bool PreferenceDomain::exists() const
{
    return mayAccess(m_file, R_OK);
}

bool PreferenceDomain::isWritable() const
{
    return mayAccess(m_file, R_OK | W_OK) && mayAccess(m_file.parent_path(), W_OK);
}

bool PreferenceDomain::create() const
{
    return exists() || editDocument(*this, [](PropertyDocument&) { return true; });
}

bool PreferenceDomain::erase() const
{
    auto const held = lock();
    return held && (::unlink(m_file.c_str()) == 0 || errno == ENOENT);
}

PropertyMap PreferenceDomain::values() const
{
    return parsePropertyList(readFile(m_file).value_or("")).value_or(PropertyMap());
}

StringList PreferenceDomain::keys() const
{
    StringList keys;
    for (auto const& entry : values()) {
        keys.push_back(entry.first);
    }
    return keys;
}

std::optional<PropertyValue> PreferenceDomain::value(std::string_view key) const
{
    auto all = values();
    auto const entry = all.find(key);
    return entry == all.end() ? std::nullopt : std::optional(std::move(entry->second));
}

bool PreferenceDomain::setValue(std::string_view key, PropertyValue const& value) const
{
    return editDocument(*this, [&](PropertyDocument& document) { return document.set(std::string(key), value); });
}

bool PreferenceDomain::remove(std::string_view key) const
{
    if (!m_file.empty() && !mayAccess(m_file, F_OK) && errno == ENOENT) {
        return true;
    }
    return editDocument(*this, [&](PropertyDocument& document) {
        document.remove(std::string(key));
        return true;
    });
}

bool PreferenceDomain::update(std::function<void(PropertyMap&)> const& edit) const
{
    return editDocument(*this, [&](PropertyDocument& document) {
        auto const before = document.values();
        auto after = before;
        edit(after);
        for (auto const& entry : before) {
            if (!after.contains(entry.first)) {
                document.remove(entry.first);
            }
        }
        return std::ranges::all_of(after, [&](auto const& entry) { return document.set(entry.first, entry.second); });
    });
}

FileDescriptor PreferenceDomain::lock() const
{
    // The file itself is replaced by every write, so a lock on it would not last.
    return m_file.empty() ? FileDescriptor() : lockFolder(m_file.parent_path());
}

} // namespace qv::platform
